#include "controls/KelControlSkin.h"

#include "controls/KelCursor.h"
#include "services/KelDraw.h"

CKelControlSkin::CKelControlSkin() : cursor_(LoadCursor(nullptr, IDC_ARROW)) {}

void CKelControlSkin::SetFrameStyles(DWORD style, DWORD exStyle)
{
    style_ = style;
    exStyle_ = exStyle;
}

void CKelControlSkin::DrawFrame(HDC dc, const RECT& rect) const
{
    DrawStyleFrame(dc, rect, style_, exStyle_, colors_);
}

void CKelControlSkin::SetClickable(HWND control, bool clickable)
{
    clickable_ = clickable;
    cursor_ = clickable ? KelHandCursor() : LoadCursor(nullptr, IDC_ARROW);
    POINT at{};
    GetCursorPos(&at);
    if (control && WindowFromPoint(at) == control) SetCursor(cursor_);
}

bool CKelControlSkin::OnSetCursor() const
{
    if (!cursor_) return false;
    SetCursor(cursor_);
    return true;
}
