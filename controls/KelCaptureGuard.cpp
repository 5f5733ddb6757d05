/*
 * Keeps the mouse capture on a window only while the pointer is really over it, and answers "is it
 * over?" mostly without asking the system. IsOver first requires a client point, then tries the
 * cached uncovered region while it is younger than freshMs_ and the window is enabled; otherwise
 * Ask calls WindowFromPoint and, on a hit, Record rebuilds the region from the visible region less
 * the windows above. Follow and Accepts turn those answers into SetCapture and ReleaseCapture
 * through Take and Release. holding_ mirrors who has the capture, and every loss of it drops the
 * record, so the next move asks afresh.
 */
#include "controls/KelCaptureGuard.h"

#include "wnd/KelDC.h"

#include <utility>

namespace {

bool InClient(HWND hwnd, POINT point)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    return PtInRect(&client, point) != FALSE;
}

// What the system would let hwnd draw on, in screen coordinates: its client
// area clipped by its parents and less its children. Wine leaves in the
// siblings of a window without WS_CLIPSIBLINGS and all top-level windows.
bool VisibleRegion(HWND hwnd, HRGN region)
{
    const CKelClientDC dc = CKelClientDC::WithFlags(hwnd, DCX_CACHE | DCX_CLIPSIBLINGS | DCX_CLIPCHILDREN);
    // GetRandomRgn returns 1 only when it copied a region; 0 (no region) or -1 (error) leave no
    // record.
    return dc.Get() && GetRandomRgn(dc.Get(), region, SYSRGN) == 1;
}

} // namespace

bool CKelCaptureGuard::IsOver(HWND hwnd, POINT point)
{
    // A point outside the client rectangle is never over the window, and the system is not asked.
    if (!InClient(hwnd, point)) return false;
    // The system passes over disabled windows.
    const bool fresh = uncovered_ && GetTickCount() - recordedAt_ < freshMs_ && IsWindowEnabled(hwnd);
    // Unsigned DWORD subtraction keeps the age right across the tick counter wrapping: recorded at
    // 1000 with freshMs_ 50, a move at 1040 inside the region answers true unasked, while one at
    // 1050 asks.
    if (fresh && PtInRegion(uncovered_.Get(), point.x, point.y)) return true;
    return Ask(hwnd, point);
}

bool CKelCaptureGuard::IsOverNow(HWND hwnd, POINT point)
{
    return InClient(hwnd, point) && Ask(hwnd, point);
}

bool CKelCaptureGuard::Follow(HWND hwnd, POINT point)
{
    const bool over = IsOver(hwnd, point);
    if (over) {
        Take(hwnd);
    } else {
        Release();
    }
    return over;
}

bool CKelCaptureGuard::Accepts(HWND hwnd, POINT point)
{
    // A press while the guard holds the capture is checked against the system at once, never the
    // cached record.
    if (!holding_ || IsOverNow(hwnd, point)) return true;
    Release();
    return false;
}

void CKelCaptureGuard::Take(HWND hwnd)
{
    // A second SetCapture is skipped, so a press that keeps the capture while the button is down
    // is not retaken on every move.
    if (holding_) return;
    SetCapture(hwnd);
    holding_ = true;
}

void CKelCaptureGuard::Release()
{
    if (!holding_) return;
    ReleaseCapture();
    holding_ = false;
    // The record is dropped with the capture, so the next move asks the system again.
    Forget();
}

void CKelCaptureGuard::OnCaptureChanged(HWND hwnd, HWND gets)
{
    // Only a capture going to hwnd itself counts as held; any other window taking it, or none,
    // clears holding_ and the record.
    holding_ = gets == hwnd;
    if (!holding_) Forget();
}

bool CKelCaptureGuard::Ask(HWND hwnd, POINT point)
{
    // Counted so callers can see how often the round trip was paid.
    ++asked_;
    POINT screen = point;
    ClientToScreen(hwnd, &screen);
    // A miss leaves the old record as it was; only a hit records the uncovered region.
    if (WindowFromPoint(screen) != hwnd) return false;
    Record(hwnd);
    return true;
}

void CKelCaptureGuard::Record(HWND hwnd)
{
    // Dropped first, so any failure below leaves no record rather than a stale one.
    Forget();
    CKelGdiHandle<HRGN> region(CreateRectRgn(0, 0, 0, 0));
    if (!region || !VisibleRegion(hwnd, region.Get()) || !CutWindowsAbove(hwnd, region.Get())) return;
    POINT origin{};
    ClientToScreen(hwnd, &origin);
    // Moved from screen to client coordinates, so IsOver tests the caller's client point directly.
    OffsetRgn(region.Get(), -origin.x, -origin.y);
    uncovered_ = std::move(region);
    recordedAt_ = GetTickCount();
}

bool CKelCaptureGuard::CutWindowsAbove(HWND hwnd, HRGN region)
{
    const HWND root = GetAncestor(hwnd, GA_ROOT);
    // The list is rebuilt for another window, or once it is kListMs old.
    if (listedFor_ != hwnd || GetTickCount() - listedAt_ >= kListMs) {
        childrenAbove_.clear();
        // Walks from hwnd up to, but not including, its top-level window; at each level
        // GW_HWNDPREV steps to the siblings higher in the z-order.
        for (HWND level = hwnd; level && level != root; level = GetAncestor(level, GA_PARENT)) {
            for (HWND above = GetWindow(level, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
                childrenAbove_.push_back(above);
            }
        }
        listedFor_ = hwnd;
        listedAt_ = GetTickCount();
    }
    for (const HWND above : childrenAbove_) {
        // One failed cut abandons the whole record: Record stores nothing.
        if (!CutWindow(above, region, false)) return false;
    }
    // Top-level windows come and go with popups: listed every time.
    return CutSiblingsAbove(root, region, false);
}

void CKelCaptureGuard::Forget()
{
    uncovered_.Reset();
}
