/*
 * Gives a standard STATIC window the text colour, background colour, background mode, tooltip and
 * cursor the control chooses. Setup fixes the colours and mode and picks a brush. The parent's
 * reflected WM_CTLCOLORSTATIC then lands in OnReflectedCtlColor, which loads those values into the
 * static's DC. Every change of look goes through Repaint. For a transparent static, Repaint
 * invalidates the parent's area under it with its children, so the skin is redrawn before the new
 * text is drawn over it.
 */
#include "controls/KelStatic.h"

namespace {

// The static types that fill their rectangle or draw a frame.
bool IsRectOrFrame(DWORD style)
{
    // The rectangle and frame types form one contiguous range of type values, so a single range
    // test covers all six of them.
    const DWORD type = style & SS_TYPEMASK;
    return type >= SS_BLACKRECT && type <= SS_WHITEFRAME;
}

} // namespace

// Until Setup runs, the static uses the system's window-text colour on the button-face colour.
CKelStatic::CKelStatic() : text_(GetSysColor(COLOR_WINDOWTEXT)), background_(GetSysColor(COLOR_BTNFACE)) {}

BOOL CKelStatic::CreateStatic(const char* text, DWORD style, const RECT& rect, HWND parent, UINT id)
{
    return Create("STATIC", text, style, 0, rect, parent, id);
}

void CKelStatic::Setup(COLORREF text, COLORREF background, int bkMode, const std::string& tooltip)
{
    const HWND hwnd = GetSafeHwnd();
    text_ = text;
    background_ = background;
    // A mode of 0 is worked out from the window's current style, so it must be read after the
    // window exists.
    if (bkMode == 0) bkMode = IsRectOrFrame(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE))) ? OPAQUE : TRANSPARENT;
    bkMode_ = bkMode;
    // A transparent static holds no brush; OnReflectedCtlColor then hands back NULL_BRUSH, so
    // nothing fills its background.
    brush_ = bkMode_ == OPAQUE ? CKelBrush::Get(background_, false) : CKelPtr<CKelBrush>();
    // An empty tooltip string sets nothing, so any earlier tooltip text stays in place.
    if (!tooltip.empty()) toolTip_.SetText(hwnd, tooltip);
    Repaint();
}

void CKelStatic::SetTextColor(COLORREF colour)
{
    text_ = colour;
    Repaint();
}

void CKelStatic::Repaint() const
{
    const HWND hwnd = GetSafeHwnd();
    // Before the window is created there is nothing to invalidate.
    if (!hwnd) return;
    const HWND parent = GetParent(hwnd);
    // An opaque static paints its whole rectangle itself, so invalidating it alone is enough;
    // without a parent there is no skin to refresh.
    if (bkMode_ != TRANSPARENT || !parent) {
        InvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
    RECT under{};
    GetWindowRect(hwnd, &under);
    // The window rectangle is in screen coordinates; its two corners are mapped into the parent's
    // client coordinates for RedrawWindow.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&under), 2);
    // With its children, so the static paints again over the fresh skin even
    // when the parent clips its children.
    RedrawWindow(parent, &under, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

HBRUSH CKelStatic::OnReflectedCtlColor(UINT msg, HDC dc)
{
    // Other reflected colour messages return nullptr and are left to default handling.
    if (msg != WM_CTLCOLORSTATIC) return nullptr;
    // The static's own font is selected, so text drawn with this DC uses it.
    if (const auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT))) SelectObject(dc, font);
    ::SetTextColor(dc, text_);
    ::SetBkMode(dc, bkMode_);
    ::SetBkColor(dc, background_);
    // Only an opaque static that holds a brush gets its background filled; every other case gets
    // NULL_BRUSH, and the skin shows through.
    if (bkMode_ == OPAQUE && brush_) return brush_->Handle();
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

LRESULT CKelStatic::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
    case WM_SETCURSOR:
        // Without a cursor set, the message goes on to default handling.
        if (!cursor_) break;
        ::SetCursor(cursor_);
        return TRUE;
    case WM_SETTEXT:
    case WM_SETFONT: {
        // The static draws new text at once, over the old on a skin.
        const LRESULT result = CKelWindow::WindowProc(msg, wparam, lparam);
        // For WM_SETFONT the low word of lparam is the redraw flag, so a font set without redraw
        // does not repaint.
        if (msg == WM_SETTEXT || LOWORD(lparam)) Repaint();
        return result;
    }
    case WM_SIZE:
    case WM_MOVE:
        // The tooltip's area follows the static whenever it moves or changes size.
        toolTip_.Resize(GetSafeHwnd());
        break;
    case WM_DESTROY:
        toolTip_.Destroy();
        break;
    default:
        break;
    }
    return CKelWindow::WindowProc(msg, wparam, lparam);
}

BOOL CKelStatic::PreTranslateMessage(MSG* msg)
{
    // Messages reach the tooltip before normal translation, so it sees the mouse moving over the
    // static.
    toolTip_.Relay(msg);
    return CKelWindow::PreTranslateMessage(msg);
}
