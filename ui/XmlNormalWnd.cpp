/*
 * Builds the window from its container definition, then runs it through the skin. Create loads
 * skin_ and makes the window. OnCreated adds icons, the background buffer and the focus.
 * WindowProc hands mouse input, painting and hit-testing to skin_, with buffer_ drawn underneath.
 * Tab is caught before dispatch to step the focus.
 */
#include "ui/XmlNormalWnd.h"

int XmlNormalWnd::Create(HWND parent)
{
    const XmlContainerProperty* property = TypedProperty();
    if (!property) return 0;
    // The skin is loaded before the window exists because WindowProc consults skin_ for every
    // message it receives.
    skin_.Load(*property);

    parent = ParentFor(parent);
    const DWORD style = property->GetStyle();
    // Only a non-popup window carries a control ID; a popup gets 0.
    const UINT id = (style & WS_POPUP) ? 0 : static_cast<UINT>(property->GetID());
    // With a null background brush and WM_ERASEBKGND answered with 1, nothing erases the window,
    // so the skin's Paint must cover all of it.
    if (!RegisterWindowClass(kClassName, CS_DBLCLKS, nullptr,
                             static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)))) {
        return 0;
    }
    const RECT rect = (style & WS_POPUP) ? property->TopLevelRect(parent) : property->ChildRect(parent);
    const std::string caption = XmlContainerSkin::Caption(*property);
    if (!CKelWindow::Create(kClassName, caption.c_str(), style, property->GetExStyle(), rect, parent, id)) return 0;
    ApplyRegion();
    return StartUp();
}

int XmlNormalWnd::OnCreated()
{
    XmlContainerSkin::SetIcons(GetSafeHwnd(), Prop());
    ApplyBuffer();
    // The first child in creation order takes the focus; a window without children leaves the
    // focus alone.
    if (!GetChildren().empty()) SetFocus(GetChildren().front()->GetHwnd());
    return 1;
}

void XmlNormalWnd::SetBufferImage(CKelPtr<CKelImage> image)
{
    buffer_ = std::move(image);
    InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
}

void XmlNormalWnd::ApplyBuffer()
{
    if (!Prop().GetBuffer().empty()) buffer_ = BufferImage();
}

LRESULT XmlNormalWnd::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    // A mouse message the skin handles ends here with TRUE and never reaches the base procedure.
    if (skin_.OnMouseMessage(GetSafeHwnd(), Prop(), msg, lparam)) return TRUE;
    switch (msg) {
    case WM_PAINT:
        skin_.Paint(GetSafeHwnd(), Prop(), buffer_.Get());
        return 0;
    case WM_PRINTCLIENT:
        skin_.Paint(GetSafeHwnd(), Prop(), buffer_.Get(), reinterpret_cast<HDC>(wparam));
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_NCHITTEST:
        // The base procedure answers first; HitTest receives that answer and either keeps or
        // replaces it.
        return XmlContainerSkin::HitTest(GetSafeHwnd(), Prop(), lparam, CKelWindow::WindowProc(msg, wparam, lparam));
    default:
        break;
    }
    return CKelWindow::WindowProc(msg, wparam, lparam);
}

BOOL XmlNormalWnd::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_TAB) return CKelWindow::PreTranslateMessage(msg);
    const HWND hwnd = GetSafeHwnd();
    const auto isStop = [](HWND child) {
        return (GetWindowLongA(child, GWL_STYLE) & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) == (WS_TABSTOP | WS_VISIBLE);
    };
    const HWND first = GetWindow(hwnd, GW_CHILD);
    const HWND focus = GetFocus();
    // Stepping starts after the focused control only when it is a visible, enabled tab stop
    // directly inside this window; otherwise the search begins at the first child.
    const bool fromFocus = focus && GetParent(focus) == hwnd && isStop(focus);
    HWND next = fromFocus ? GetWindow(focus, GW_HWNDNEXT) : first;
    // Once round the children, wrapping at the end.
    for (HWND seen = first; seen; seen = GetWindow(seen, GW_HWNDNEXT)) {
        // Example: children A (stop), B and C (stop), focus on C. next starts null, wraps to A,
        // and A takes the focus. With no stop at all, the loop ends after one lap and the key goes
        // to the base class.
        if (!next) next = first;
        if (isStop(next)) {
            SetFocus(next);
            return TRUE;
        }
        next = GetWindow(next, GW_HWNDNEXT);
    }
    return CKelWindow::PreTranslateMessage(msg);
}
