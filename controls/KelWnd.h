#pragma once
#include "wnd/KelWindow.h"

// The base of the custom-drawn controls: keeps the font WM_SETFONT gives (not
// owned) and takes the focus on a left click.
class CKelWnd : public CKelWindow {
public:
    HFONT GetFont() const { return font_; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override
    {
        switch (msg) {
        case WM_SETFONT:
            font_ = reinterpret_cast<HFONT>(wparam);
            break;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_);
        case WM_LBUTTONDOWN:
            SetFocus(GetSafeHwnd());
            break;
        default:
            break;
        }
        return CKelWindow::WindowProc(msg, wparam, lparam);
    }

private:
    HFONT font_ = nullptr;
};
