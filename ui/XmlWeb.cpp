/*
 * Creates the web client control under its parent, then skins its scroll bars, sets its
 * background, buffer and loading images and, when a url is set, hands it to NavigateLater.
 * Navigation notifications give scripts their URL, and a script's cancel answer is written back
 * into the notification's cancel flag. Navigate is the only script operation.
 */
#include "ui/XmlWeb.h"

#include "ui/XmlResolve.h"
#include "ui/XmlScroll.h"

#include <exdispid.h>

int XmlWeb::Create(HWND parent)
{
    return CreateChild(parent, [this](const XmlWebControlProperty& property, const RECT& rect, HWND parentWnd,
                                      UINT id) {
        return CreateClient(property.GetCreateStyle(), property.GetExStyle(), rect, parentWnd, id);
    });
}

int XmlWeb::OnCreated()
{
    const XmlWebControlProperty& property = Prop();
    const HWND hwnd = GetSafeHwnd();
    // The bars are made when first shown: their remote images tell this window.
    Setup(property.GetColors(), XmlScrollSkin(property.scroll.vertical, hwnd),
          XmlScrollSkin(property.scroll.horizontal, hwnd));
    SetImages(XmlResolve::Image(property.GetBgImage(), hwnd, WM_IMAGE_READY),
              property.GetBuffer().empty() ? CKelPtr<CKelImage>() : BufferImage(),
              XmlResolve::Image(property.loadingImage, hwnd, WM_IMAGE_READY));
    if (!property.url.empty()) NavigateLater(property.url);
    return 1;
}

void XmlWeb::DescribeEvent(UINT msg, WPARAM, LPARAM lparam, CKelVariant& args) const
{
    if (msg != WM_NOTIFY) return;
    const auto* record = reinterpret_cast<const NMKELWEB*>(lparam);
    // Notifications from other windows, or ones without text, are ignored, so one web control
    // never describes another's events.
    if (record->hdr.hwndFrom != GetSafeHwnd() || !record->text) return;
    const int code = static_cast<int>(record->hdr.code);
    if (code == DISPID_BEFORENAVIGATE2 || code == DISPID_NAVIGATECOMPLETE2 || code == DISPID_DOCUMENTCOMPLETE) {
        args.Child(XmlControlArg::kUrl).SetString(static_cast<const char*>(record->text));
    }
}

void XmlWeb::TakeAnswer(UINT msg, WPARAM, LPARAM lparam, CKelVariant& answer)
{
    // Nothing is written unless the script's answer has a cancel child.
    if (msg != WM_NOTIFY || !answer.HasChild(XmlControlArg::kCancel)) return;
    const auto* record = reinterpret_cast<const NMKELWEB*>(lparam);
    if (record->hdr.hwndFrom != GetSafeHwnd() || !record->cancel) return;
    *record->cancel = answer.Child(XmlControlArg::kCancel).AsInt() != 0 ? TRUE : FALSE;
}

// Script operations ------------------------------------------------------------

namespace {

bool Navigate(CKelWebClient& web, XmlControlCall& call)
{
    const std::string url = call.Text(XmlControlArg::kUrl);
    // An empty URL fails without calling Navigate.
    return !url.empty() && web.Navigate(url);
}

const XmlControlOp kWebOps[] = {
    XmlOp<Navigate>("Navigate"),
};

} // namespace

XmlControlOpList XmlWeb::ScriptOps()
{
    return XmlOps(kWebOps);
}
