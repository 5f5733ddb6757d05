/*
 * Keeps a standard edit control looking skinned. Attach records the requested styles, creates
 * sibling scroll bars that report to the control, and lays them over the control's own bars, whose
 * area the window region cuts away. After each routed message, After restarts hover tracking, lays
 * out again after moves, tears down on destroy and copies the scroll state to the bars. DrawFrame
 * paints into the window DC, in hover colours while the timer still finds the pointer inside.
 */
#include "controls/KelEditSkin.h"

#include "action/KelBrush.h"
#include "services/KelDraw.h"

#include <imm.h>

#include <algorithm>
#include <utility>

bool CKelEditSkin::Layout::operator==(const Layout& other) const
{
    // Compares the rectangle and the shown flags only; LayOut skips all work when both match the
    // last layout.
    return EqualRect(&window, &other.window) && vShown == other.vShown && hShown == other.hShown;
}

void CKelEditSkin::SetConversionMode(HWND control, DWORD mode)
{
    if (mode == kImeLeave) return;
    const HIMC context = ImmGetContext(control);
    if (!context) return;
    DWORD conversion = 0;
    DWORD sentence = 0;
    ImmGetConversionStatus(context, &conversion, &sentence);
    // The sentence mode just read is passed back unchanged, so only the conversion mode changes.
    ImmSetConversionStatus(context, mode, sentence);
    ImmReleaseContext(control, context);
}

void CKelEditSkin::Attach(HWND control, DWORD style, DWORD exStyle)
{
    control_ = control;
    style_ = style;
    exStyle_ = exStyle;
    const HWND parent = GetParent(control);
    const RECT none{};
    // Bars are made at zero size in the parent, and LayOut sizes and shows them. A bar that fails
    // to create stays absent, and its side is treated as having no bar.
    if (HasBar(true) && vbar_.CreateBar(WS_CHILD | SBS_VERT, none, parent, kVerticalBarId)) vbar_.SetOwner(control);
    if (HasBar(false) && hbar_.CreateBar(WS_CHILD | SBS_HORZ, none, parent, kHorizontalBarId)) hbar_.SetOwner(control);
    // Reset so LayOut cannot match a stale layout and skip placing the new bars.
    layout_ = {};
    LayOut();
    SyncBars();
}

void CKelEditSkin::SetColors(const CKelColorSet& colors)
{
    colors_ = colors;
    if (vbar_.GetSafeHwnd()) vbar_.SetColors(colors);
    if (hbar_.GetSafeHwnd()) hbar_.SetColors(colors);
    DrawFrame();
}

void CKelEditSkin::SetScrollSkins(CKelScrollSkin vertical, CKelScrollSkin horizontal)
{
    if (vbar_.GetSafeHwnd()) vbar_.SetSkin(std::move(vertical));
    if (hbar_.GetSafeHwnd()) hbar_.SetSkin(std::move(horizontal));
}

bool CKelEditSkin::IsFromBar(UINT msg, LPARAM lparam) const
{
    if (msg != WM_VSCROLL && msg != WM_HSCROLL) return false;
    const auto from = reinterpret_cast<HWND>(lparam);
    return from && (from == vbar_.GetSafeHwnd() || from == hbar_.GetSafeHwnd());
}

void CKelEditSkin::BeginScroll(WPARAM wparam)
{
    if (LOWORD(wparam) == SB_THUMBTRACK) tracking_ = true;
}

void CKelEditSkin::EndScroll(WPARAM wparam)
{
    // Thumb-track messages arrive while dragging; any other code, such as a released thumb or a
    // line or page step, ends the drag and copies the control's scroll state to the bars.
    if (LOWORD(wparam) == SB_THUMBTRACK) return;
    tracking_ = false;
    SyncBars();
}

void CKelEditSkin::After(UINT msg)
{
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        StartHover();
        break;
    case WM_WINDOWPOSCHANGED:
        LayOut();
        break;
    case WM_DESTROY:
        // The bars are destroyed while the control's handle is still valid; returning here skips
        // SyncBars on a dying window.
        KillTimer(control_, kHoverTimer);
        hover_ = false;
        vbar_.DestroyWindow();
        hbar_.DestroyWindow();
        return;
    case WM_NCDESTROY:
        // From here on, DrawFrame, LayOut, SyncBars and PaintReachesFrame do nothing.
        control_ = nullptr;
        return;
    default:
        break;
    }
    SyncBars();
}

bool CKelEditSkin::PaintReachesFrame() const
{
    RECT update{};
    if (!control_ || !GetUpdateRect(control_, &update, FALSE)) return false;
    RECT window{};
    GetWindowRect(control_, &window);
    POINT origin{0, 0};
    ClientToScreen(control_, &origin);
    // GetUpdateRect gives client coordinates; the client origin's offset from the window corner
    // moves them into window coordinates, where the frame band lies.
    OffsetRect(&update, origin.x - window.left, origin.y - window.top);
    // The control paints its own border inside its client area when it has
    // no non-client edge (a WS_BORDER edit): typing repaints only the text.
    const int frame = FrameWidth(style_, exStyle_);
    // Example: a 100 by 30 window with a 2-pixel frame gives inner (2, 2, 98, 28), so an update
    // reaching x = 99 touches the frame.
    const RECT inner{frame, frame, window.right - window.left - frame, window.bottom - window.top - frame};
    if (update.left < inner.left || update.top < inner.top || update.right > inner.right ||
        update.bottom > inner.bottom)
        return true;
    // Inside the frame, only the square between two shown bars is drawn by this skin and can be
    // painted over.
    if (!layout_.vShown || !layout_.hShown) return false;
    RECT vertical{}, horizontal{}, overlap{};
    BarRects(layout_, vertical, horizontal);
    const RECT square{vertical.left, horizontal.top, vertical.right, horizontal.bottom};
    return IntersectRect(&overlap, &update, &square) != FALSE;
}

void CKelEditSkin::StartHover()
{
    if (hover_) return;
    hover_ = true;
    SetTimer(control_, kHoverTimer, kHoverCheckMs, nullptr);
    DrawFrame();
}

void CKelEditSkin::CheckHover()
{
    POINT cursor{};
    RECT window{};
    GetCursorPos(&cursor);
    GetWindowRect(control_, &window);
    if (PtInRect(&window, cursor)) return;
    hover_ = false;
    KillTimer(control_, kHoverTimer);
    DrawFrame();
}

void CKelEditSkin::DrawFrame() const
{
    if (!control_) return;
    const bool corner = layout_.vShown && layout_.hShown;
    if (FrameWidth(style_, exStyle_) <= 0 && !corner) return;
    RECT window{};
    GetWindowRect(control_, &window);
    const RECT rect{0, 0, window.right - window.left, window.bottom - window.top};
    const HDC dc = GetWindowDC(control_);
    if (!dc) return;
    CKelColorSet colors = colors_;
    // The swap makes the dark-shadow rings draw in the hover colour while hover_ holds.
    if (hover_) std::swap(colors[UI_COLOR_DKSHADOW3D], colors[UI_COLOR_HOVER]);
    DrawStyleFrame(dc, rect, style_, exStyle_, colors);
    if (corner) {
        RECT vertical{}, horizontal{};
        BarRects(layout_, vertical, horizontal);
        const RECT square{vertical.left, horizontal.top, vertical.right, horizontal.bottom};
        // The square where the two bars meet is covered by neither bar, so it is filled with the
        // face colour.
        if (const auto brush = CKelBrush::Get(colors_[UI_COLOR_FACE3D], false)) FillRect(dc, &square, brush->Handle());
    }
    ReleaseDC(control_, dc);
}

void CKelEditSkin::BarRects(const Layout& layout, RECT& vertical, RECT& horizontal) const
{
    const int frame = FrameWidth(style_, exStyle_);
    const LONG width = std::max<LONG>(layout.window.right - layout.window.left, 0);
    const LONG height = std::max<LONG>(layout.window.bottom - layout.window.top, 0);
    // Clamped so that a window smaller than twice the frame yields an empty inner rectangle rather
    // than an inverted one.
    RECT inner{frame, frame, std::max<LONG>(width - frame, frame), std::max<LONG>(height - frame, frame)};
    const LONG cx = std::min<LONG>(GetSystemMetrics(SM_CXVSCROLL), inner.right - inner.left);
    const LONG cy = std::min<LONG>(GetSystemMetrics(SM_CYHSCROLL), inner.bottom - inner.top);
    // Each bar stops short of the other when both show. Example: inner (2, 2, 98, 58) and a bar
    // thickness of 17 give vertical (81, 2, 98, 41) and horizontal (2, 41, 81, 58).
    vertical = {inner.right - cx, inner.top, inner.right, inner.bottom - (layout.hShown ? cy : 0)};
    horizontal = {inner.left, inner.bottom - cy, inner.right - (layout.vShown ? cx : 0), inner.bottom};
    vertical.bottom = std::max(vertical.bottom, vertical.top);
    horizontal.right = std::max(horizontal.right, horizontal.left);
}

void CKelEditSkin::LayOut()
{
    // layingOut_ stops re-entry from messages sent while the region and bars are being changed.
    if (!control_ || layingOut_ || (!HasBar(true) && !HasBar(false))) return;
    Layout next;
    GetWindowRect(control_, &next.window);
    const HWND parent = GetParent(control_);
    // Parent coordinates, because the bars are the parent's children and are placed in them.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&next.window), 2);
    // The style bit, not IsWindowVisible: bars are siblings and hide with the
    // parent on their own.
    const bool visible = (GetWindowLongA(control_, GWL_STYLE) & WS_VISIBLE) != 0;
    next.vShown = visible && vbar_.GetSafeHwnd();
    next.hShown = visible && hbar_.GetSafeHwnd();
    if (next == layout_) return;
    layout_ = next;
    layingOut_ = true;
    RECT vertical{}, horizontal{};
    BarRects(next, vertical, horizontal);
    const LONG width = next.window.right - next.window.left;
    const LONG height = next.window.bottom - next.window.top;
    // The region goes to the system with SetWindowRgn.
    HRGN region = CreateRectRgn(0, 0, std::max<LONG>(width, 0), std::max<LONG>(height, 0));
    const auto cut = [region](const RECT& rect) {
        const HRGN piece = CreateRectRgnIndirect(&rect);
        CombineRgn(region, region, piece, RGN_DIFF);
        DeleteObject(piece);
    };
    if (next.vShown) cut(vertical);
    if (next.hShown) cut(horizontal);
    // With no bar shown the region is dropped, and passing null restores the whole window.
    if (!next.vShown && !next.hShown) {
        DeleteObject(region);
        region = nullptr;
    }
    SetWindowRgn(control_, region, TRUE);
    const auto place = [&next](CKelScrollBar& bar, bool shown, const RECT& rect) {
        if (!bar.GetSafeHwnd()) return;
        // The bar rectangles are window-relative, so the window's corner in parent coordinates is
        // added.
        SetWindowPos(bar.GetSafeHwnd(), nullptr, next.window.left + rect.left, next.window.top + rect.top,
                     rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    };
    place(vbar_, next.vShown, vertical);
    place(hbar_, next.hShown, horizontal);
    layingOut_ = false;
    DrawFrame();
}

void CKelEditSkin::SyncBars()
{
    // The dragged thumb stays under the pointer whatever the control does
    // with its own scroll information meanwhile.
    if (!control_ || tracking_) return;
    SyncBar(true);
    SyncBar(false);
}

void CKelEditSkin::SyncBar(bool vertical)
{
    CKelScrollBar& bar = ScrollBar(vertical);
    if (!bar.GetSafeHwnd()) return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(control_, vertical ? SB_VERT : SB_HORZ, &info)) return;
    SCROLLINFO& last = synced_[vertical ? 0 : 1];
    // cbSize is zero until the first sync, so the first call always passes the information on;
    // later calls skip an unchanged range, page and position.
    if (last.cbSize && last.nMin == info.nMin && last.nMax == info.nMax && last.nPage == info.nPage &&
        last.nPos == info.nPos)
        return;
    last = info;
    bar.SetScrollInfo(info);
}
