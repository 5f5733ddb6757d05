#pragma once
#include "action/KelGdiHandle.h"

#include <windows.h>

#include <vector>

// Keeps the mouse capture on a window while the pointer is over it, so the
// window hears at once when the pointer leaves, and lets it go once the
// pointer is elsewhere: outside the client area, or where another window
// lies over it.
//
// Which window is under a point is a server round trip under Wine, too dear
// for every move. So whenever the system says the window is under a point,
// the guard records what of the window nothing covered then: its visible
// region, less the windows above it and above its ancestors (Wine leaves
// some of those in). For freshMs after, a point inside that record is over
// the window without asking; any other point, and every point once the
// record is stale or the window disabled, asks again. So a window put over
// it since the record (a child raised over it: since the windows above were
// last listed) goes unseen until the record is freshMs old; a press asks at
// once.
class CKelCaptureGuard {
public:
    // Short, as a window shown over the guarded one goes unseen this long;
    // at the pointer's own pace (a move every 8 ms or more) most moves still
    // ask nothing.
    static constexpr DWORD kFreshMs = 50;
    // How long the child windows above the window and its ancestors are
    // known without listing them again: listing takes a round trip a window,
    // and children rarely change order (a new one goes below the others).
    static constexpr DWORD kListMs = 1000;

    explicit CKelCaptureGuard(DWORD freshMs = kFreshMs) : freshMs_(freshMs) {}

    // Whether the pointer at a client point of hwnd is over hwnd, from the
    // record while it is fresh.
    bool IsOver(HWND hwnd, POINT point);
    // The same, asked of the system whatever the record holds.
    bool IsOverNow(HWND hwnd, POINT point);

    // A move to a client point: the capture is taken while the pointer is
    // over hwnd and let go when it is not. Whether it is over.
    bool Follow(HWND hwnd, POINT point);
    // A press at a client point that reached hwnd. While the guard holds the
    // capture, the press is hwnd's only when the system says the pointer is
    // over it now; otherwise the capture goes and the press is not hwnd's.
    // Without the capture, the system brought it here: hwnd's.
    bool Accepts(HWND hwnd, POINT point);
    // Takes the capture unless it is held (a press keeps it while the
    // button is down).
    void Take(HWND hwnd);
    void Release();
    // WM_CAPTURECHANGED reached hwnd: gets is the window taking the capture.
    void OnCaptureChanged(HWND hwnd, HWND gets);

    bool Holds() const { return holding_; }
    // How often the system was asked which window is under a point.
    unsigned Asked() const { return asked_; }

private:
    bool Ask(HWND hwnd, POINT point);
    void Record(HWND hwnd);
    // Takes from region what the windows above hwnd and its ancestors cover.
    bool CutWindowsAbove(HWND hwnd, HRGN region);
    void Forget();

    const DWORD freshMs_;
    // As WM_CAPTURECHANGED last said: asking is a round trip too.
    bool holding_ = false;
    // What of the window nothing covered, in client coordinates, and when.
    CKelGdiHandle<HRGN> uncovered_;
    DWORD recordedAt_ = 0;
    // The children above the window or above one of its ancestors, inside
    // its top-level window, top first, as listed for it at listedAt_.
    std::vector<HWND> childrenAbove_;
    HWND listedFor_ = nullptr;
    DWORD listedAt_ = 0;
    unsigned asked_ = 0;
};
