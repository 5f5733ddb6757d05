#include "ui/XmlTicker.h"

#include "ui/XmlResolve.h"
#include "xml/XmlIDGenerator.h"

namespace {

// The click on a message, as its parent's COMMAND entries hear it.
void NotifyParent(HWND ticker, DWORD_PTR commandId)
{
    if (!IsWindow(ticker)) return;
    const WPARAM wparam = MAKEWPARAM(LOWORD(commandId), BN_CLICKED);
    SendMessageA(GetParent(ticker), WM_COMMAND, wparam, reinterpret_cast<LPARAM>(ticker));
}

} // namespace

int XmlTicker::Create(HWND parent)
{
    return CreateChild(parent, [this](const XmlTickerControlProperty& property, const RECT& rect, HWND parentWnd,
                                      UINT id) {
        return CreateTicker(property.GetCreateStyle(), property.GetExStyle(), rect, parentWnd, id);
    });
}

int XmlTicker::OnCreated()
{
    const XmlTickerControlProperty& property = Prop();
    const HWND hwnd = GetSafeHwnd();
    SetColors(property.GetColors());
    SetMargins(property.margin);
    SetBackground(property.GetBuffer().empty() ? XmlResolve::Image(property.GetBgImage(), hwnd, WM_IMAGE_READY)
                                               : BufferImage());
    SetType(property.scrollType);
    SetTiming(static_cast<UINT>(property.speed), property.tick, property.stay);
    SetExpandDelta(property.expandDelta);
    SetClickSound(XmlResolve::SoundFile(property.GetSound()));
    SetClickable(true);
    SetButtonImages({XmlResolve::Image(property.maxImage, hwnd, WM_IMAGE_READY),
                     XmlResolve::Image(property.closeImage, hwnd, WM_IMAGE_READY),
                     XmlResolve::Image(property.restoreImage, hwnd, WM_IMAGE_READY),
                     XmlResolve::Image(property.normalImage, hwnd, WM_IMAGE_READY)});
    for (const auto& message : property.messages) {
        const UINT target = message->target.empty() ? 0 : XmlIDGenerator::Instance()->CreateID(message->target.c_str());
        const UINT command = target ? target : static_cast<UINT>(property.GetID());
        AddMessage(XmlResolve::Text(message->name), [hwnd](const std::string&, DWORD_PTR id) { NotifyParent(hwnd, id); },
                   command, message->timeout);
    }
    Restart();
    return 1;
}
