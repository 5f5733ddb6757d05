#pragma once
#include "action/KelPtr.h"
#include "controls/KelCaptureGuard.h"
#include "controls/KelImageStrip.h"
#include "controls/KelWnd.h"
#include "services/KelColorSet.h"
#include "services/KelImage.h"

#include <windows.h>

// How a scroll bar is drawn: images (a missing one is drawn from the colour
// set) and sizes (0 or less keeps the bar's default).
struct CKelScrollSkin {
    CKelPtr<CKelImage> background;  // over the track
    CKelImageStrip firstArrow;      // up or left
    CKelImageStrip secondArrow;     // down or right
    CKelPtr<CKelImage> thumbStart;
    CKelPtr<CKelImage> thumbMiddle;  // tiled
    CKelPtr<CKelImage> thumbEnd;
    int arrowLength = 0;
    int fixedThumbLength = 0;
    int minThumbLength = 0;
    // The room an owner keeps for the bar across its length.
    int thickness = 0;

    // The thickness, or the system's scroll bar size when none is given.
    int Thickness(bool vertical) const;
};

// Lengths along the bar, in pixels.
struct CKelScrollMetrics {
    int arrow = 16;
    int fixedThumb = 16;  // the thumb's length while the page is 0
    int minThumb = 8;
};

struct CKelScrollRange {
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int position = 0;
};

// Where the thumb lies along the bar; length 0 when none is shown.
struct CKelScrollThumb {
    int start = 0;
    int length = 0;

    explicit operator bool() const { return length > 0; }
};

// A skinned scroll bar: its own range, page and position, and the standard
// scroll messages to its owner (WM_VSCROLL or WM_HSCROLL, lParam the bar). The
// owner moves the position itself, except while the thumb is dragged: then
// the bar follows the pointer and reports SB_THUMBTRACK positions, and
// SB_THUMBPOSITION at the release. A press takes the focus only for a bar
// with WS_TABSTOP.
class CKelScrollBar : public CKelWnd {
public:
    static constexpr const char* kClassName = "GameScrollBar";
    static constexpr UINT WM_IMAGE_READY = WM_USER + 1000;
    static constexpr UINT_PTR kDelayTimer = 1;
    static constexpr UINT_PTR kRepeatTimer = 2;
    static constexpr UINT kDelayMs = 300;
    static constexpr UINT kRepeatMs = 50;

    enum Part { kNone = -1, kFirstArrow = 0, kSecondArrow = 1, kTrackBefore = 2, kTrackAfter = 3, kThumb = 5 };
    enum DisabledArrows { kFirstDisabled = 0x1, kSecondDisabled = 0x2 };

    // Vertical with SBS_VERT, else horizontal.
    BOOL CreateBar(DWORD style, const RECT& rect, HWND parent, UINT id);
    // The window that gets the scroll messages; the parent when none is set.
    void SetOwner(HWND owner) { owner_ = owner; }

    // SIF_RANGE, SIF_PAGE, SIF_POS and SIF_TRACKPOS of info.fMask: negative
    // bounds become 0 and the minimum never exceeds the maximum; the arrows
    // are disabled while the page covers the whole range; the position is
    // then clamped again.
    void SetScrollInfo(const SCROLLINFO& info, bool redraw = true);
    SCROLLINFO GetScrollInfo(UINT mask = SIF_ALL) const;
    // Clamped into the range less the page; returns the old position.
    int SetScrollPos(int position, bool redraw = true);
    int GetScrollPos() const { return range_.position; }
    int GetDisabledArrows() const { return disabledArrows_; }

    void SetColors(const CKelColorSet& colors);
    // Images and the sizes the skin gives.
    void SetSkin(CKelScrollSkin skin);
    // Each ignored when 0 or less.
    void SetArrowLength(int length);
    void SetFixedThumbLength(int length);
    void SetMinThumbLength(int length);

    bool IsVertical() const;
    // The thumb on the bar as it is now.
    CKelScrollThumb Thumb() const;
    // The part under a client point.
    Part PartAt(POINT point) const;

    // The thumb of a bar length pixels long; none while the page covers the
    // range or when the thumb would not fit between the arrows.
    static CKelScrollThumb ThumbFor(int length, const CKelScrollRange& range, const CKelScrollMetrics& metrics);

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;

private:
    int Length() const;
    // The arrows' length, at most half the bar.
    int ArrowLength() const;
    int Along(POINT point) const;
    bool IsPartEnabled(Part part) const;
    HWND Owner() const;
    void Notify(int code, int position = 0);
    void Invalidate();
    // Whether the bar drawn with the range as it was differs from the bar now
    // (the arrows aside).
    bool LooksChanged(const CKelScrollRange& before) const;
    void Paint(HDC dc, const RECT& client);
    void PaintArrow(HDC dc, const RECT& rect, Part part);
    void PaintThumb(HDC dc, const RECT& rect);
    // The arrow or track part whose code a press sends; -1 for others.
    int CodeOf(Part part) const;
    // The part under the cursor now, kNone outside the bar.
    Part PartUnderCursor() const;

    void OnButtonDown(POINT point);
    void OnMouseMove(POINT point);
    void OnTimer(UINT_PTR id);
    // Timers stop; a drag ends at its position with SB_THUMBPOSITION.
    void EndPress();
    // The hot part follows the pointer; the capture is kept while the
    // pointer is over the bar, so it learns when the pointer leaves.
    void FollowPointer(POINT point);

    HWND owner_ = nullptr;
    DWORD style_ = 0;
    CKelScrollRange range_;
    int trackPosition_ = 0;
    int disabledArrows_ = 0;
    CKelScrollMetrics metrics_;
    Part pressed_ = kNone;
    Part hot_ = kNone;
    bool dragging_ = false;
    int grabOffset_ = 0;
    CKelColorSet colors_{};
    CKelScrollSkin skin_;
    CKelCaptureGuard guard_;
};
