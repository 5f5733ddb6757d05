/*
 * Implements a skinned scroll bar window that keeps its own range, page and position and reports
 * presses to its owner as the standard scroll messages. The thumb's place and length come from
 * ThumbFor, a pure function of bar length, range and metrics, so painting, hit testing and the
 * redraw check all share one geometry. A press on an arrow or the track sends one code at once,
 * then repeats it, first from a delay timer and then from a repeat timer, while the pointer stays
 * on that part. A press on the thumb starts a drag that maps pointer movement back into positions
 * until the button comes up or the capture is lost. Painting goes through an off-screen DC: track
 * colour, background image, arrows, then the thumb.
 */
#include "controls/KelScrollBar.h"

#include "action/KelGdiHandle.h"
#include "controls/KelMemDC.h"
#include "services/KelDraw.h"
#include "wnd/KelDC.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {

long long Span(const CKelScrollRange& range)
{
    // Computed in 64 bits, so a range from 0 to INT_MAX cannot overflow here or in the +1 that
    // callers add.
    return static_cast<long long>(range.maximum) - range.minimum;
}

// The number of positions the track stands for: one more than the span with a
// page, the span itself without one; never 0.
long long Count(const CKelScrollRange& range)
{
    return std::max(1LL, range.page > 0 ? Span(range) + 1 : Span(range));
}

// The track the thumb's start moves over.
long long Track(int length, const CKelScrollRange& range, const CKelScrollMetrics& metrics)
{
    // Without a page the thumb keeps the fixed length, so its start can only travel the bar less
    // both arrows and that length.
    return static_cast<long long>(length) - 2LL * metrics.arrow - (range.page > 0 ? 0 : metrics.fixedThumb);
}

long long Scale(long long value, long long times, long long by)
{
    // Rounds to the nearest value instead of truncating; for example Scale(168, 10, 100) is 16.8,
    // which becomes 17.
    return std::llround(static_cast<double>(value) * static_cast<double>(times) / static_cast<double>(by));
}

int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The piece of rect from one coordinate along the bar to another.
RECT Segment(const RECT& rect, bool vertical, int from, int to)
{
    return vertical ? RECT{rect.left, from, rect.right, to} : RECT{from, rect.top, to, rect.bottom};
}

void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    const CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, brush.Get());
}

void DrawImageIn(HDC dc, CKelImage& image, const RECT& rect)
{
    if (!image.EnsureLoaded()) return;
    image.DrawStretched(dc, Gdiplus::Rect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top),
                        Gdiplus::Rect(0, 0, image.Width(), image.Height()));
}

// A button of two rings filled with the face colour: raised, or sunken while held.
void DrawButton(HDC dc, RECT rect, bool sunken, const CKelColorSet& colors)
{
    Fill(dc, rect, colors[UI_COLOR_FACE3D]);
    // Two one-pixel rings on each side need at least 4 pixels; a smaller button is left as a flat
    // fill.
    if (rect.right - rect.left < 4 || rect.bottom - rect.top < 4) return;
    if (sunken) {
        // Dark outer ring at the top left and light at the bottom right, the reverse of the raised
        // case below.
        DrawBox(dc, rect, colors[UI_COLOR_DKSHADOW3D], colors[UI_COLOR_LIGHT3D]);
        InflateRect(&rect, -1, -1);
        DrawBox(dc, rect, colors[UI_COLOR_SHADOW3D], colors[UI_COLOR_HIGHLIGHT3D]);
        return;
    }
    DrawBox(dc, rect, colors[UI_COLOR_LIGHT3D], colors[UI_COLOR_DKSHADOW3D]);
    InflateRect(&rect, -1, -1);
    DrawBox(dc, rect, colors[UI_COLOR_HIGHLIGHT3D], colors[UI_COLOR_SHADOW3D]);
}

// A small triangle in the middle of rect pointing away from the track.
void DrawTriangle(HDC dc, const RECT& rect, bool vertical, bool first, COLORREF colour)
{
    const int cx = (rect.left + rect.right) / 2;
    const int cy = (rect.top + rect.bottom) / 2;
    // For example, a 16 by 16 rect at the origin, vertical and first, gives centre (8,8), size 4
    // and tip -4, so the points are (8,4), (4,10) and (12,10); the second arrow gives (8,11),
    // (4,6) and (12,6).
    const int size = std::min(rect.right - rect.left, rect.bottom - rect.top) / 4;
    if (size < 1) return;
    const int tip = first ? -size : size;
    POINT points[3];
    if (vertical) {
        points[0] = {cx, cy + tip - (first ? 0 : 1)};
        points[1] = {cx - size, cy - tip / 2};
        points[2] = {cx + size, cy - tip / 2};
    } else {
        points[0] = {cx + tip - (first ? 0 : 1), cy};
        points[1] = {cx - tip / 2, cy - size};
        points[2] = {cx - tip / 2, cy + size};
    }
    const CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(colour));
    const CKelGdiHandle<HPEN> pen(CreatePen(PS_SOLID, 1, colour));
    const CKelSelectObject useBrush(dc, brush.Get());
    const CKelSelectObject usePen(dc, pen.Get());
    Polygon(dc, points, 3);
}

} // namespace

int CKelScrollSkin::Thickness(bool vertical) const
{
    if (thickness > 0) return thickness;
    return GetSystemMetrics(vertical ? SM_CXVSCROLL : SM_CYHSCROLL);
}

BOOL CKelScrollBar::CreateBar(DWORD style, const RECT& rect, HWND parent, UINT id)
{
    // No double-click style: a quick second press is a press like any other.
    if (!RegisterWindowClass(kClassName, 0, nullptr, nullptr)) return FALSE;
    // The bar is itself a scroll bar, so the system bars these styles would add are removed before
    // the window is created.
    style_ = style & ~(WS_VSCROLL | WS_HSCROLL);
    return Create(kClassName, "GameScrollBar", style_, 0, rect, parent, id);
}

bool CKelScrollBar::IsVertical() const
{
    return (style_ & SBS_VERT) != 0;
}

void CKelScrollBar::SetScrollInfo(const SCROLLINFO& info, bool redraw)
{
    const CKelScrollRange before = range_;
    const int disabledBefore = disabledArrows_;
    if (info.fMask & SIF_RANGE) {
        range_.maximum = std::max(0, info.nMax);
        // Negative bounds become 0, and the minimum is taken after the maximum so it can never
        // exceed it.
        range_.minimum = std::min(std::max(0, info.nMin), range_.maximum);
    }
    // nPage is unsigned; a value above INT_MAX would turn negative as an int, so it is capped
    // first.
    if (info.fMask & SIF_PAGE) range_.page = static_cast<int>(std::min<UINT>(info.nPage, INT_MAX));
    if (info.fMask & SIF_POS) range_.position = info.nPos;
    if (info.fMask & SIF_TRACKPOS) trackPosition_ = info.nTrackPos;
    // Both arrows are disabled once the page covers every position; for example, range 0 to 99
    // with page 100 or more.
    disabledArrows_ = range_.page < Span(range_) + 1 ? 0 : kFirstDisabled | kSecondDisabled;
    // A new range or page can leave the old position outside the allowed span, so it is clamped
    // again without a separate redraw.
    SetScrollPos(range_.position, false);
    // Redraws only when arrow state or thumb geometry actually changed, so repeated range updates
    // that move nothing cost no paint.
    if (redraw && (disabledBefore != disabledArrows_ || LooksChanged(before))) Invalidate();
}

SCROLLINFO CKelScrollBar::GetScrollInfo(UINT mask) const
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = mask;
    if (mask & SIF_RANGE) {
        info.nMin = range_.minimum;
        info.nMax = range_.maximum;
    }
    if (mask & SIF_PAGE) info.nPage = static_cast<UINT>(range_.page);
    if (mask & SIF_POS) info.nPos = range_.position;
    if (mask & SIF_TRACKPOS) info.nTrackPos = trackPosition_;
    return info;
}

int CKelScrollBar::SetScrollPos(int position, bool redraw)
{
    // inPage is the number of positions one page shows, at least 1 and at most the whole range.
    const long long inPage = std::min(Span(range_) + 1, static_cast<long long>(std::max(range_.page, 1)));
    // For example, min 0, max 99 and page 10 give inPage 10 and highest 90. Page 0 gives highest
    // 99, and a page covering the range pins the position to the minimum.
    const long long highest = std::max<long long>(range_.minimum, range_.maximum - inPage + 1);
    const CKelScrollRange before = range_;
    range_.position = ClampToInt(std::clamp<long long>(position, range_.minimum, highest));
    if (redraw && before.position != range_.position && LooksChanged(before)) Invalidate();
    return before.position;
}

bool CKelScrollBar::LooksChanged(const CKelScrollRange& before) const
{
    // A list filled row by row changes the range with every row; the bar is
    // drawn again only when its thumb moves or changes length.
    const int length = Length();
    const CKelScrollThumb was = ThumbFor(length, before, metrics_);
    const CKelScrollThumb now = ThumbFor(length, range_, metrics_);
    // Both thumbs are computed against the current window length, so only a range change is
    // compared, not a resize.
    return was.start != now.start || was.length != now.length;
}

void CKelScrollBar::SetColors(const CKelColorSet& colors)
{
    colors_ = colors;
    Invalidate();
}

void CKelScrollBar::SetSkin(CKelScrollSkin skin)
{
    skin_ = std::move(skin);
    SetArrowLength(skin_.arrowLength);
    SetFixedThumbLength(skin_.fixedThumbLength);
    SetMinThumbLength(skin_.minThumbLength);
    Invalidate();
}

void CKelScrollBar::SetArrowLength(int length)
{
    if (length > 0) metrics_.arrow = length;
}

void CKelScrollBar::SetFixedThumbLength(int length)
{
    if (length > 0) metrics_.fixedThumb = length;
}

void CKelScrollBar::SetMinThumbLength(int length)
{
    if (length > 0) metrics_.minThumb = length;
}

CKelScrollThumb CKelScrollBar::ThumbFor(int length, const CKelScrollRange& range, const CKelScrollMetrics& metrics)
{
    // The page shows every position: no thumb, the same condition that disables both arrows in
    // SetScrollInfo.
    if (range.page >= Span(range) + 1) return {};
    const long long count = Count(range);
    const long long track = Track(length, range, metrics);
    // The drag divides by the track: no track, no thumb.
    if (track <= 0) return {};
    // For example, length 200 and arrows of 16 give a track of 168. With range 0 to 99, page 10
    // and count 100, the thumb is Scale(168, 10, 100) = 17 pixels.
    long long thumb = range.page > 0 ? Scale(track, std::min<long long>(range.page, count), count) : metrics.fixedThumb;
    thumb = std::max<long long>(thumb, metrics.minThumb);
    const long long farEnd = static_cast<long long>(length) - metrics.arrow;
    // A thumb raised to minThumb that no longer fits between the arrows is dropped rather than
    // drawn over them.
    if (thumb > farEnd - metrics.arrow) return {};
    // From the minimum, so a range that does not start at 0 is not drawn offset.
    const long long offset = std::max(0LL, static_cast<long long>(range.position) - range.minimum);
    // Continuing the example, position 45 gives a start of 16 + Scale(168, 45, 100) = 92; the min
    // keeps the thumb's far end at or before the second arrow.
    const long long start = std::min(metrics.arrow + Scale(track, offset, count), farEnd - thumb);
    return {static_cast<int>(start), static_cast<int>(thumb)};
}

CKelScrollThumb CKelScrollBar::Thumb() const
{
    return ThumbFor(Length(), range_, metrics_);
}

int CKelScrollBar::Length() const
{
    RECT client{};
    GetClientRect(GetSafeHwnd(), &client);
    return IsVertical() ? client.bottom - client.top : client.right - client.left;
}

int CKelScrollBar::ArrowLength() const
{
    // On a bar shorter than two arrows, each arrow takes half, so they never overlap.
    return std::min(metrics_.arrow, Length() / 2);
}

int CKelScrollBar::Along(POINT point) const
{
    return IsVertical() ? point.y : point.x;
}

CKelScrollBar::Part CKelScrollBar::PartAt(POINT point) const
{
    RECT client{};
    GetClientRect(GetSafeHwnd(), &client);
    if (!PtInRect(&client, point)) return kNone;
    const int at = Along(point);
    const int length = Length();
    const int arrow = ArrowLength();
    if (at < arrow) return kFirstArrow;
    if (at >= length - arrow) return kSecondArrow;
    const CKelScrollThumb thumb = Thumb();
    // With no thumb, the track is split at the middle, so a press still pages in the direction of
    // its half.
    if (!thumb) return at < length / 2 ? kTrackBefore : kTrackAfter;
    if (at < thumb.start) return kTrackBefore;
    if (at < thumb.start + thumb.length) return kThumb;
    return kTrackAfter;
}

CKelScrollBar::Part CKelScrollBar::PartUnderCursor() const
{
    POINT point{};
    GetCursorPos(&point);
    const HWND hwnd = GetSafeHwnd();
    // A window lying over the bar at the cursor counts as outside, so an auto-repeat stops while
    // the pointer is over that window.
    if (WindowFromPoint(point) != hwnd) return kNone;
    ScreenToClient(hwnd, &point);
    return PartAt(point);
}

bool CKelScrollBar::IsPartEnabled(Part part) const
{
    switch (part) {
    case kFirstArrow:
    case kTrackBefore: return !(disabledArrows_ & kFirstDisabled);
    case kSecondArrow:
    case kTrackAfter: return !(disabledArrows_ & kSecondDisabled);
    // The thumb can be grabbed unless both ends are disabled, which is exactly when ThumbFor
    // returns no thumb.
    case kThumb: return disabledArrows_ != (kFirstDisabled | kSecondDisabled);
    default: return false;
    }
}

int CKelScrollBar::CodeOf(Part part) const
{
    switch (part) {
    case kFirstArrow: return SB_LINEUP;
    case kSecondArrow: return SB_LINEDOWN;
    case kTrackBefore: return SB_PAGEUP;
    case kTrackAfter: return SB_PAGEDOWN;
    // The thumb has no code; it reports through SB_THUMBTRACK and SB_THUMBPOSITION instead.
    default: return -1;
    }
}

HWND CKelScrollBar::Owner() const
{
    return owner_ ? owner_ : GetParent(GetSafeHwnd());
}

void CKelScrollBar::Notify(int code, int position)
{
    // The position goes in the high word of wParam and is cut to 16 bits. During a drag, the full
    // value is also kept as the track position that GetScrollInfo reports.
    const HWND hwnd = GetSafeHwnd();
    ::SendMessageA(Owner(), IsVertical() ? WM_VSCROLL : WM_HSCROLL,
                   MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(position)), reinterpret_cast<LPARAM>(hwnd));
}

void CKelScrollBar::Invalidate()
{
    // Erase is not asked for because Paint fills the whole client area itself.
    if (const HWND hwnd = GetSafeHwnd(); hwnd && IsWindowVisible(hwnd)) InvalidateRect(hwnd, nullptr, FALSE);
}

void CKelScrollBar::FollowPointer(POINT point)
{
    const Part hot = guard_.Follow(GetSafeHwnd(), point) ? PartAt(point) : kNone;
    if (hot != hot_) {
        hot_ = hot;
        Invalidate();
    }
}

void CKelScrollBar::OnButtonDown(POINT point)
{
    const Part part = PartAt(point);
    if (part == kNone || !IsPartEnabled(part)) return;
    const HWND hwnd = GetSafeHwnd();
    hot_ = part;
    pressed_ = part;
    guard_.Take(hwnd);
    if (part == kThumb) {
        // The distance from the thumb's start to the press point is kept so that the drag moves
        // the thumb without making it jump under the pointer.
        grabOffset_ = Along(point) - Thumb().start;
        trackPosition_ = range_.position;
        dragging_ = true;
        Invalidate();
        return;
    }
    Invalidate();
    // One step is sent at once; the delay timer then waits kDelayMs before repeating begins.
    SetTimer(hwnd, kDelayTimer, kDelayMs, nullptr);
    Notify(CodeOf(part));
}

void CKelScrollBar::OnMouseMove(POINT point)
{
    if (dragging_) {
        const long long track = Track(Length(), range_, metrics_);
        // The thumb may have lost its room since the press.
        if (track <= 0 || !Thumb()) return;
        // This inverts ThumbFor's mapping. With grabOffset 5, arrow 16, count 100 and track 168, a
        // pointer at 120 gives Scale(99, 100, 168) = 59; SetScrollPos then clamps it to the
        // highest allowed position.
        const long long offset = Scale(Along(point) - grabOffset_ - metrics_.arrow, Count(range_), track);
        const int old = range_.position;
        SetScrollPos(ClampToInt(range_.minimum + offset), true);
        // Moves that land on the same position send no SB_THUMBTRACK, so the owner sees each
        // position once.
        if (range_.position == old) return;
        // The thumb follows at once, however many moves are queued.
        UpdateWindow(GetSafeHwnd());
        trackPosition_ = range_.position;
        Notify(SB_THUMBTRACK, range_.position);
        return;
    }
    if (pressed_ != kNone) {
        RECT client{};
        GetClientRect(GetSafeHwnd(), &client);
        // While an arrow or track part is held, hot marks whether the pointer is still on it;
        // PaintArrow draws the held state only when hot matches the pressed part.
        const Part hot = PtInRect(&client, point) ? PartAt(point) : kNone;
        if (hot != hot_) {
            hot_ = hot;
            Invalidate();
        }
        return;
    }
    FollowPointer(point);
}

void CKelScrollBar::OnTimer(UINT_PTR id)
{
    const HWND hwnd = GetSafeHwnd();
    if (id == kDelayTimer) {
        KillTimer(hwnd, kDelayTimer);
        // The delay tick switches to the faster repeat timer and also falls through to send a step
        // itself.
        SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
    }
    // Only while the pointer stays on the pressed part.
    if (pressed_ == kNone || dragging_ || PartUnderCursor() != pressed_) return;
    Notify(CodeOf(pressed_));
}

void CKelScrollBar::EndPress()
{
    const HWND hwnd = GetSafeHwnd();
    KillTimer(hwnd, kDelayTimer);
    KillTimer(hwnd, kRepeatTimer);
    const bool dragged = dragging_;
    dragging_ = false;
    pressed_ = kNone;
    // The final position is reported only after a thumb drag; arrow and track presses already sent
    // their codes while held.
    if (dragged) Notify(SB_THUMBPOSITION, range_.position);
    Invalidate();
}

void CKelScrollBar::Paint(HDC dc, const RECT& client)
{
    const bool vertical = IsVertical();
    const int length = Length();
    const int arrow = ArrowLength();
    Fill(dc, client, colors_[UI_COLOR_TRACK]);
    // The background image covers only the track between the arrows, over the flat track colour
    // filled just before.
    if (skin_.background) DrawImageIn(dc, *skin_.background, Segment(client, vertical, arrow, length - arrow));
    PaintArrow(dc, Segment(client, vertical, 0, arrow), kFirstArrow);
    PaintArrow(dc, Segment(client, vertical, length - arrow, length), kSecondArrow);
    // The thumb is painted last so that it lies over the background.
    if (const CKelScrollThumb thumb = Thumb()) {
        PaintThumb(dc, Segment(client, vertical, thumb.start, thumb.start + thumb.length));
    }
}

void CKelScrollBar::PaintArrow(HDC dc, const RECT& rect, Part part)
{
    // An arrow squeezed to zero length by ArrowLength on a very short bar is not drawn.
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    const bool disabled = !IsPartEnabled(part);
    const bool hot = hot_ == part;
    const bool held = hot && pressed_ == part;
    const CKelImageStrip& strip = part == kFirstArrow ? skin_.firstArrow : skin_.secondArrow;
    if (strip && strip.GetImage()->EnsureLoaded()) {
        // A disabled arrow shows no hover.
        const auto state = disabled ? CKelImageStrip::kDisabled
                           : held   ? CKelImageStrip::kPressed
                           : hot    ? CKelImageStrip::kHover
                                    : CKelImageStrip::kNormal;
        const RECT frame = strip.Frame(state);
        strip.GetImage()->DrawStretched(
            dc, Gdiplus::Rect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top),
            Gdiplus::Rect(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top));
        return;
    }
    // Without an arrow image, a drawn button is used, sunken only while held and under the
    // pointer.
    DrawButton(dc, rect, held, colors_);
    DrawTriangle(dc, rect, IsVertical(), part == kFirstArrow,
                 disabled ? colors_[UI_COLOR_GRAYTEXT] : colors_[UI_COLOR_TEXT]);
}

void CKelScrollBar::PaintThumb(HDC dc, const RECT& rect)
{
    if (!skin_.thumbStart && !skin_.thumbMiddle && !skin_.thumbEnd) {
        DrawButton(dc, rect, false, colors_);
        return;
    }
    const bool vertical = IsVertical();
    // The end pieces keep their own length along the bar, never more than half the thumb.
    const auto piece = [&](const CKelPtr<CKelImage>& image) {
        if (!image || !image->EnsureLoaded()) return 0;
        const int own = vertical ? image->Height() : image->Width();
        // For example, a 20-pixel thumb with a 12-pixel start image gives a head of 10, so the two
        // end pieces can never overlap.
        return std::min(own, static_cast<int>(vertical ? rect.bottom - rect.top : rect.right - rect.left) / 2);
    };
    const int from = vertical ? rect.top : rect.left;
    const int to = vertical ? rect.bottom : rect.right;
    const int head = piece(skin_.thumbStart);
    const int tail = piece(skin_.thumbEnd);
    // The middle is tiled between the end pieces first; the ends are then drawn at their own
    // lengths.
    if (skin_.thumbMiddle) TileImage(dc, Segment(rect, vertical, from + head, to - tail), *skin_.thumbMiddle);
    if (head > 0) DrawImageIn(dc, *skin_.thumbStart, Segment(rect, vertical, from, from + head));
    if (tail > 0) DrawImageIn(dc, *skin_.thumbEnd, Segment(rect, vertical, to - tail, to));
}

LRESULT CKelScrollBar::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    // Signed shorts keep negative coordinates while the pointer, held by the capture, is left of
    // or above the bar.
    const POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
    if (const auto answer = AnswerOffScreenPaint(GetSafeHwnd(), msg, wparam,
                                                 [this](HDC dc, const RECT& client) { Paint(dc, client); })) {
        return *answer;
    }
    switch (msg) {
    case WM_LBUTTONDOWN:
        // The capture brings presses on a window shown over the bar since
        // the last move: those are not the bar's.
        if (!guard_.Accepts(GetSafeHwnd(), at)) return 0;
        // Only a tab stop takes the focus, so a bar inside an edit or a list
        // leaves the focus with it.
        if (style_ & WS_TABSTOP) SetFocus(GetSafeHwnd());
        OnButtonDown(at);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(at);
        return 0;
    case WM_LBUTTONUP:
        // A release with no press of this bar, such as one whose press went to another window, is
        // ignored.
        if (pressed_ == kNone) return 0;
        EndPress();
        // Hover goes on from where the press ended.
        FollowPointer(at);
        return 0;
    case WM_CAPTURECHANGED:
        guard_.OnCaptureChanged(GetSafeHwnd(), reinterpret_cast<HWND>(lparam));
        // Another window took the pointer: the press ends where it is.
        if (!guard_.Holds()) {
            if (pressed_ != kNone) {
                EndPress();
            } else if (hot_ != kNone) {
                hot_ = kNone;
                Invalidate();
            }
        }
        return 0;
    case WM_TIMER:
        if (wparam == kDelayTimer || wparam == kRepeatTimer) {
            OnTimer(wparam);
            return 0;
        }
        break;
    case WM_IMAGE_READY:
        Invalidate();
        return 0;
    case WM_DESTROY:
        // Timers are stopped so that a pending tick cannot reach a destroyed bar; the message then
        // goes on to the base.
        KillTimer(GetSafeHwnd(), kDelayTimer);
        KillTimer(GetSafeHwnd(), kRepeatTimer);
        break;
    default:
        break;
    }
    return CKelWnd::WindowProc(msg, wparam, lparam);
}
