#include "controls/KelToolTip.h"

#include "wnd/KelWindow.h"

#include <commctrl.h>

void CKelToolTip::Destroyer::operator()(HWND toolTip) const
{
    if (IsWindow(toolTip)) DestroyWindow(toolTip);
}

namespace {

TOOLINFOA ToolOf(HWND control)
{
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = control;
    tool.uId = static_cast<UINT_PTR>(GetDlgCtrlID(control));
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
    GetClientRect(control, &tool.rect);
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
    TOOLINFOA tool = ToolOf(control);
    GetClientRect(control, &tool.rect);
    SendMessageA(window_.get(), TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
}
