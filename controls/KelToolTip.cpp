#include "controls/KelToolTip.h"

#include "wnd/KelWindow.h"

#include <commctrl.h>

void CKelToolTip::Destroyer::operator()(HWND toolTip) const
{
    if (IsWindow(toolTip)) DestroyWindow(toolTip);
}

namespace {

// A control that lets the pointer through to its parent (a STATIC without
// SS_NOTIFY) is never sent a mouse message to relay.
bool PassesPointer(HWND control)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    const LPARAM centre = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    return SendMessageA(control, WM_NCHITTEST, 0, centre) == HTTRANSPARENT && GetParent(control);
}

// The control's client area; for a control the pointer passes through, the
// same area as a tool of its parent, whose mouse the tooltip watches itself.
TOOLINFOA ToolOf(HWND control)
{
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = control;
    tool.uId = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    GetClientRect(control, &tool.rect);
    if (PassesPointer(control)) {
        tool.hwnd = GetParent(control);
        tool.uFlags = TTF_SUBCLASS;
        MapWindowPoints(control, tool.hwnd, reinterpret_cast<POINT*>(&tool.rect), 2);
    }
    return tool;
}

} // namespace

bool CKelToolTip::SetText(HWND control, const std::string& text)
{
    if (!control) return false;
    TOOLINFOA tool = ToolOf(control);
    tool.lpszText = const_cast<char*>(text.c_str());
    if (window_ && IsWindow(window_.get())) {
        SendMessageA(window_.get(), TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
        return true;
    }
    window_.reset(CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, control, nullptr,
                                  CKelWindow::ModuleInstance(), nullptr));
    if (!window_) return false;
    SendMessageA(window_.get(), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    return true;
}

void CKelToolTip::Relay(MSG* msg) const
{
    if (window_ && IsWindow(window_.get())) {
        SendMessageA(window_.get(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
    }
}

void CKelToolTip::Resize(HWND control) const
{
    if (!window_ || !IsWindow(window_.get())) return;
    const TOOLINFOA tool = ToolOf(control);
    SendMessageA(window_.get(), TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
}
