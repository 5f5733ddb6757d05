/*
 * Wraps the standard progress bar: range, step and position go to it as PBM_ messages, and
 * painting is taken over only once a bar image is set. Paint fills the background, reads the range
 * and position back from the control, and tiles the bar image over the filled share of the client
 * shrunk by one pixel. The non-client frame is drawn from the colour set whenever the styles give
 * the frame a width. Upside-down ranges are swapped in WindowProc, so they are turned round
 * whether they come through SetRange or from another sender.
 */
#include "controls/KelProgressCtrl.h"

#include "action/KelGdiHandle.h"
#include "controls/KelMemDC.h"
#include "services/KelDraw.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

BOOL CKelProgressCtrl::CreateBar(DWORD style, DWORD exStyle, const RECT& rect, HWND parent, UINT id)
{
    // The progress class is registered before the window is made from it.
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&classes);
    return Create(PROGRESS_CLASSA, nullptr, style, exStyle, rect, parent, id);
}

void CKelProgressCtrl::SetRange(int lower, int upper)
{
    // A reversed range is swapped when this message reaches WindowProc.
    SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper);
}

void CKelProgressCtrl::SetStep(int step)
{
    SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step));
}

void CKelProgressCtrl::SetPos(int position)
{
    PBRANGE range{};
    SendMessage(PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
    // Example: with range 0..100, position 150 becomes 100; the upper limit is taken as at least
    // iLow, so std::clamp never gets a high below its low.
    SendMessage(PBM_SETPOS, static_cast<WPARAM>(std::clamp(position, range.iLow, std::max(range.iLow, range.iHigh))));
}

int CKelProgressCtrl::GetPos() const
{
    return static_cast<int>(::SendMessageA(GetSafeHwnd(), PBM_GETPOS, 0, 0));
}

void CKelProgressCtrl::SetImages(CKelPtr<CKelImage> bar, CKelPtr<CKelImage> background)
{
    bar_ = std::move(bar);
    background_ = std::move(background);
    InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
}

void CKelProgressCtrl::SetColors(const CKelColorSet& colors)
{
    // RDW_FRAME repaints the non-client frame too, which is drawn from these colours.
    colors_ = colors;
    RedrawWindow(GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

void CKelProgressCtrl::Paint(HDC dc, const RECT& client)
{
    // The background image is drawn at the client origin; with none, or when it fails to draw, the
    // face colour fills the client.
    if (!background_ || !background_->DrawAt(dc, 0, 0)) {
        const CKelGdiHandle<HBRUSH> face(CreateSolidBrush(colors_[UI_COLOR_FACE3D]));
        FillRect(dc, &client, face.Get());
    }
    PBRANGE range{};
    SendMessage(PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
    const long long lower = range.iLow;
    // span is at least 1, so an empty range never divides by zero; 64-bit math keeps iHigh - iLow
    // and the * 100 below from overflowing int.
    const long long span = std::max(1LL, static_cast<long long>(range.iHigh) - lower);
    // Example: range 10..60 at position 35 gives (35 - 10) * 100 / 50 = 50 percent, kept within
    // 0..100.
    const long long percent = std::clamp((GetPos() - lower) * 100 / span, 0LL, 100LL);
    RECT fill = client;
    // The fill stays one pixel inside the client; a client two pixels or less across draws no bar.
    InflateRect(&fill, -1, -1);
    if (fill.right <= fill.left || fill.bottom <= fill.top) return;
    if (GetWindowLongA(GetSafeHwnd(), GWL_STYLE) & PBS_VERTICAL) {
        // Vertical bars grow up from the bottom: an inner height of 40 at 50 percent puts top 20
        // pixels above bottom.
        fill.top = fill.bottom - static_cast<LONG>((fill.bottom - fill.top) * percent / 100);
    } else {
        fill.right = fill.left + static_cast<LONG>((fill.right - fill.left) * percent / 100);
    }
    // Only reached with bar_ set, because WM_PAINT falls back to the standard paint without it.
    TileImage(dc, fill, *bar_);
}

void CKelProgressCtrl::PaintFrame()
{
    const HWND hwnd = GetSafeHwnd();
    const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
    RECT window{};
    GetWindowRect(hwnd, &window);
    // Window DC coordinates start at the window's own corner, so the rectangle is the window size
    // placed at 0,0.
    const RECT rect{0, 0, window.right - window.left, window.bottom - window.top};
    const HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    DrawStyleFrame(dc, rect, style, exStyle, colors_);
    ReleaseDC(hwnd, dc);
}

LRESULT CKelProgressCtrl::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
    // A range upside down is turned round before the standard control keeps it.
    case PBM_SETRANGE32:
        // Compared as signed ints because PBM_SETRANGE32 carries signed limits in wparam and
        // lparam.
        if (static_cast<int>(wparam) > static_cast<int>(lparam)) {
            return CKelWindow::WindowProc(msg, static_cast<WPARAM>(lparam), static_cast<LPARAM>(wparam));
        }
        break;
    case PBM_SETRANGE:
        // PBM_SETRANGE packs both limits as 16-bit words in lparam; a low above the high is packed
        // again, swapped.
        if (LOWORD(lparam) > HIWORD(lparam)) {
            return CKelWindow::WindowProc(msg, wparam, MAKELPARAM(HIWORD(lparam), LOWORD(lparam)));
        }
        break;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        if (!bar_) break;
        // WM_PRINTCLIENT paints onto the DC in wparam; WM_PAINT passes no DC.
        PaintClientOffScreen(GetSafeHwnd(), msg == WM_PRINTCLIENT ? reinterpret_cast<HDC>(wparam) : nullptr,
                             [this](HDC dc, const RECT& client) { Paint(dc, client); });
        return 0;
    case WM_ERASEBKGND:
        // With images, Paint covers the whole client, so erasing is skipped.
        if (bar_) return 1;
        break;
    case WM_NCPAINT:
        // Without a frame width, the default non-client paint runs.
        if (FrameWidth(static_cast<DWORD>(GetWindowLongA(GetSafeHwnd(), GWL_STYLE)),
                       static_cast<DWORD>(GetWindowLongA(GetSafeHwnd(), GWL_EXSTYLE))) == 0) {
            break;
        }
        PaintFrame();
        return 0;
    case WM_IMAGE_READY:
        // Any image-ready message just invalidates the client for a repaint.
        InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
        return 0;
    default:
        break;
    }
    return CKelWindow::WindowProc(msg, wparam, lparam);
}
