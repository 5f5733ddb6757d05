/*
 * Holds a control's colours, intended frame styles, tooltip, click sound and cursor. CreateFramed
 * records the styles, then creates the window without WS_BORDER, so DrawFrame alone draws the
 * frame from them. SetClickable swaps the cursor and applies it at once only over the control.
 * OnMessage answers WM_SETCURSOR and keeps the tooltip sized to the control and destroyed with it.
 */
#include "controls/KelControlSkin.h"

#include "controls/KelCursor.h"
#include "services/KelDraw.h"
#include "wnd/KelWindow.h"

// Starts on the arrow, so SetClickable(false) on a new skin finds no change and leaves the pointer
// alone.
CKelControlSkin::CKelControlSkin() : cursor_(KelSystemCursor(IDC_ARROW)) {}

void CKelControlSkin::SetFrameStyles(DWORD style, DWORD exStyle)
{
    style_ = style;
    exStyle_ = exStyle;
}

void CKelControlSkin::DrawFrame(HDC dc, const RECT& rect) const
{
    DrawStyleFrame(dc, rect, style_, exStyle_, colors_);
}

BOOL CKelControlSkin::CreateFramed(CKelWindow& control, const char* className, const char* text, DWORD style,
                                   DWORD exStyle, const RECT& rect, HWND parent, UINT id)
{
    if (!CKelWindow::RegisterWindowClass(className, CS_DBLCLKS, nullptr,
                                         static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)))) {
        return FALSE;
    }
    SetFrameStyles(style, exStyle);
    // WS_BORDER is stripped and the extended styles are passed as 0; both are kept only so
    // DrawFrame can draw the frame they imply.
    return control.Create(className, text, style & ~WS_BORDER, 0, rect, parent, id);
}

void CKelControlSkin::SetClickable(HWND control, bool clickable, std::optional<bool> pointerOver)
{
    clickable_ = clickable;
    const HCURSOR cursor = clickable ? KelHandCursor() : KelSystemCursor(IDC_ARROW);
    // Asking where the pointer is costs a round trip to the display: only a
    // new shape needs it.
    if (cursor == cursor_) return;
    cursor_ = cursor;
    if (!control) return;
    if (!pointerOver) {
        POINT at{};
        GetCursorPos(&at);
        pointerOver = WindowFromPoint(at) == control;
    }
    if (*pointerOver) SetCursor(cursor_);
}

bool CKelControlSkin::OnMessage(HWND control, UINT msg)
{
    switch (msg) {
    case WM_SETCURSOR:
        if (!cursor_) return false;
        SetCursor(cursor_);
        return true;
    case WM_SIZE:
        toolTip_.Resize(control);
        return false;
    case WM_DESTROY:
        toolTip_.Destroy();
        return false;
    default:
        return false;
    }
}
