/*
 * Builds the ticker from its definition and turns clicks on messages into WM_COMMAND sent to the
 * parent, where COMMAND entries can run scripts. Every message, whether from the definition or
 * from a script's AddMessage, gets a click closure. The closure stores the clicked text and data
 * in the ticker and then sends the command. DescribeEvent reads those two fields back when the
 * click is described to the script. Definition messages use their command id as their id, while
 * script messages count up from kFirstScriptId, which RemoveMessage relies on.
 */
#include "ui/XmlTicker.h"

#include "ui/XmlResolve.h"
#include "xml/XmlIDGenerator.h"

namespace {

// The click on a message, as its parent's COMMAND entries hear it.
void NotifyParent(HWND ticker, DWORD_PTR commandId)
{
    // The closure holds a raw window handle, so a window already destroyed is skipped.
    if (!IsWindow(ticker)) return;
    // The low word is the command id and the high word BN_CLICKED, with the ticker as lParam, the
    // way a button click arrives.
    const WPARAM wparam = MAKEWPARAM(LOWORD(commandId), BN_CLICKED);
    SendMessageA(GetParent(ticker), WM_COMMAND, wparam, reinterpret_cast<LPARAM>(ticker));
}

// The id a message clicks as: its target's, else the ticker's own.
UINT CommandOf(const std::string& target, int ownId)
{
    // A target name becomes its generated id; an empty name, or an id of 0, falls back to the
    // ticker's own. For example, an empty target with own id 1005 gives 1005.
    const UINT id = target.empty() ? 0 : XmlIDGenerator::Instance()->CreateID(target.c_str());
    return id ? id : static_cast<UINT>(ownId);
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
    // A BUFFER setting takes the place of the background image name.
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
        // Definition messages pass the command as both command and id, with no colour
        // (CLR_INVALID) and data 0.
        const UINT command = CommandOf(message->target, property.GetID());
        AddClickable(XmlResolve::Text(message->name), command, command, message->timeout, CLR_INVALID, 0);
    }
    Restart();
    return 1;
}

void XmlTicker::AddClickable(std::string text, UINT command, DWORD_PTR id, DWORD timeout, COLORREF colour,
                             LONGLONG data)
{
    const HWND hwnd = GetSafeHwnd();
    // Run by a click on the window's own thread, while the window lives.
    auto click = [this, hwnd, command, data](const std::string& clicked, DWORD_PTR) {
        clickedText_ = clicked;
        clickedData_ = data;
        NotifyParent(hwnd, command);
    };
    AddMessage(std::move(text), std::move(click), id, timeout, colour);
}

DWORD_PTR XmlTicker::AddScriptMessage(std::string text, const std::string& target, DWORD timeout, COLORREF colour,
                                      LONGLONG data)
{
    // Ids count up per ticker and are not reused after a removal.
    const DWORD_PTR id = nextScriptId_++;
    AddClickable(std::move(text), CommandOf(target, Prop().GetID()), id, timeout, colour, data);
    return id;
}

void XmlTicker::DescribeEvent(UINT msg, WPARAM wparam, LPARAM, CKelVariant& args) const
{
    // Only clicks get a message child; every other event leaves args as it was.
    if (msg != WM_COMMAND || HIWORD(wparam) != BN_CLICKED) return;
    CKelVariant& message = args.Child(XmlControlArg::kMessage);
    message.Child(XmlControlArg::kText).SetString(clickedText_.c_str());
    message.Child(XmlControlArg::kData).SetInt64(clickedData_);
}

// Script operations ------------------------------------------------------------

namespace {

namespace A = XmlControlArg;

bool AddMessage(XmlTicker& ticker, XmlControlCall& call)
{
    if (!call.Has(A::kText)) return false;
    COLORREF colour = CLR_INVALID;
    if (call.Has(A::kTextColor) && !call.Colour(A::kTextColor, colour)) return false;
    // The timeout defaults to INFINITE. A given one must lie between 0 and 0xFFFFFFFF, or the call
    // fails before anything is added.
    LONGLONG timeout = INFINITE;
    if (call.Has(A::kTimeout) && (!call.Int64(A::kTimeout, timeout) || timeout < 0 || timeout > 0xFFFFFFFFLL)) {
        return false;
    }
    LONGLONG data = 0;
    if (call.Has(A::kData) && !call.Int64(A::kData, data)) return false;
    const DWORD_PTR id = ticker.AddScriptMessage(call.Text(A::kText), call.Text(A::kCommand),
                                                 static_cast<DWORD>(timeout), colour, data);
    call.SetInt(A::kId, static_cast<int>(id));
    return true;
}

bool RemoveMessage(XmlTicker& ticker, XmlControlCall& call)
{
    int id = 0;
    // Ids below kFirstScriptId are refused, so a script cannot remove a definition's message by
    // its command id.
    if (!call.Int(A::kId, id) || static_cast<DWORD_PTR>(id) < XmlTicker::kFirstScriptId) return false;
    const int index = ticker.FindMessage(static_cast<DWORD_PTR>(id));
    // An unknown id gives a negative index and the call fails.
    return index >= 0 && ticker.RemoveMessage(index);
}

bool ClearMessages(XmlTicker& ticker, XmlControlCall&)
{
    ticker.ClearMessages();
    return true;
}

const XmlControlOp kTickerOps[] = {
    XmlOp<AddMessage>("AddMessage"),
    XmlOp<RemoveMessage>("RemoveMessage"),
    XmlOp<ClearMessages>("ClearMessages"),
};

} // namespace

XmlControlOpList XmlTicker::ScriptOps()
{
    return XmlOps(kTickerOps);
}
