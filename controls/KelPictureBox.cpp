/*
 * Runs the picture box window: the setters swap in new images or colours under the paint lock, and
 * Redraw paints background, image, frame and derived content into a memory DC in that order. A
 * foreground image with more than one frame starts a timer whose kind follows the draw mode. Each
 * tick repaints while the box shows, and a window-message timer slows to the rest period while
 * nothing of it shows. Images named by string are loaded with this window and WM_IMAGE_READY,
 * whose handler re-checks the timer and repaints. Left and right presses take focus and, when the
 * box is clickable, play the click sound and send NM_CLICK or NM_RCLICK to the parent.
 */
#include "controls/KelPictureBox.h"

#include "action/KelGdiHandle.h"
#include "controls/KelMemDC.h"
#include "services/KelMMTimer.h"
#include "services/KelTRTimer.h"
#include "services/KelWMTimer.h"
#include "wnd/KelDC.h"

#include <commctrl.h>

#include <utility>

namespace {

// Tick period for animated images, and also the period a resting window-message timer returns to
// once the box shows again.
constexpr UINT kFramePeriodMs = 100;

} // namespace

CKelPictureBox::CKelPictureBox() = default;

CKelPictureBox::~CKelPictureBox()
{
    // Stopped before the members go, since the timer was made with this box as its callback and
    // the timers of draw modes 1 and 2 tick from another thread.
    if (timer_) timer_->Stop();
}

BOOL CKelPictureBox::CreateBox(DWORD style, DWORD exStyle, const RECT& rect, HWND parent, UINT id)
{
    return skin_.CreateFramed(*this, kClassName, "PictureBox", style, exStyle, rect, parent, id);
}

void CKelPictureBox::SetImage(const char* name)
{
    // A null or empty name clears the image; a named one is loaded with this window and
    // WM_IMAGE_READY, whose handler starts the timer check again and repaints.
    SetImage(name && *name ? LoadImage(name, GetSafeHwnd(), WM_IMAGE_READY) : CKelPtr<CKelImage>());
}

void CKelPictureBox::SetImage(CKelPtr<CKelImage> image)
{
    {
        CKelLockGuard guard(paintLock_);
        // The old image ends up in the parameter and leaves with it when this method returns,
        // outside the lock.
        std::swap(image_, image);
    }
    // Starts a fresh timer when the new image has more than one frame; with no image or a single
    // frame the timer is left as it is.
    UpdateTimer();
}

void CKelPictureBox::SetBgImage(const char* name)
{
    SetBgImage(name && *name ? LoadImage(name, GetSafeHwnd(), WM_IMAGE_READY) : CKelPtr<CKelImage>());
}

void CKelPictureBox::SetBgImage(HBITMAP bitmap)
{
    SetBgImage(LoadImageFromBitmap(bitmap, TRUE));
}

void CKelPictureBox::SetBgImage(CKelPtr<CKelImage> image)
{
    CKelLockGuard guard(paintLock_);
    std::swap(bgImage_, image);
}

void CKelPictureBox::SetColors(const CKelColorSet& colors)
{
    CKelLockGuard guard(paintLock_);
    skin_.SetColors(colors);
}

void CKelPictureBox::SetClickSound(std::string path)
{
    skin_.ClickSound().Set(std::move(path));
}

void CKelPictureBox::SetToolTipText(const std::string& text)
{
    skin_.ToolTip().SetText(GetSafeHwnd(), text);
}

void CKelPictureBox::SetClickable(bool clickable)
{
    skin_.SetClickable(GetSafeHwnd(), clickable);
}

void CKelPictureBox::Setup(CKelPtr<CKelImage> image, const std::string& tooltip, std::string sound, bool clickable,
                           int drawMode, const CKelColorSet& colors)
{
    // The draw mode goes first, so that SetImage, which may start the timer, picks the timer kind
    // from it.
    SetDrawMode(drawMode);
    SetImage(std::move(image));
    // An empty tooltip leaves any tooltip text already set.
    if (!tooltip.empty()) SetToolTipText(tooltip);
    SetClickSound(std::move(sound));
    SetClickable(clickable);
    SetColors(colors);
}

void CKelPictureBox::Redraw(HDC dc)
{
    CKelLockGuard guard(paintLock_);
    const HWND hwnd = GetSafeHwnd();
    if (!hwnd) return;
    // With no DC given, the window's own DC is borrowed and released at the end; when GetDC fails,
    // nothing is painted.
    const HDC own = dc ? nullptr : GetDC(hwnd);
    const HDC target = dc ? dc : own;
    if (!target) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    {
        // The block closes the memory DC before the borrowed DC is released; the layers stack
        // background, image, frame, then derived content.
        CKelMemDC memory(target, &client);
        DrawBackground(memory.Get(), client);
        DrawImage(memory.Get(), client);
        DrawFrame(memory.Get(), client);
        DrawContent(memory.Get(), client);
    }
    if (own) ReleaseDC(hwnd, own);
}

void CKelPictureBox::DrawBackground(HDC dc, const RECT& rect)
{
    // A background image that draws at the top-left corner replaces the fill; without one, or when
    // DrawAt fails, the client is filled with the colour set's window colour.
    if (bgImage_ && bgImage_->DrawAt(dc, rect.left, rect.top)) return;
    CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(skin_.Color(UI_COLOR_WINDOW)));
    FillRect(dc, &rect, brush.Get());
}

void CKelPictureBox::DrawImage(HDC dc, const RECT& rect)
{
    if (image_) image_->AnimateAndDraw(dc, rect.left, rect.top, 1.0);
}

void CKelPictureBox::DrawFrame(HDC dc, const RECT& rect)
{
    skin_.DrawFrame(dc, rect);
}

void CKelPictureBox::Notify(UINT code)
{
    const HWND hwnd = GetSafeHwnd();
    // The header can live on the stack because SendMessage returns only after the parent has
    // handled WM_NOTIFY.
    NMHDR header{};
    header.hwndFrom = hwnd;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    header.code = code;
    ::SendMessageA(GetParent(hwnd), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void CKelPictureBox::OnClicked(POINT)
{
    skin_.ClickSound().Play();
    Notify(static_cast<UINT>(NM_CLICK));
}

void CKelPictureBox::OnRightClicked(POINT)
{
    skin_.ClickSound().Play();
    Notify(static_cast<UINT>(NM_RCLICK));
}

void CKelPictureBox::UpdateTimer()
{
    {
        // Not held below: stopping a timer waits for a tick that may be painting.
        CKelLockGuard guard(paintLock_);
        // No image, a failed load or a single frame returns here and leaves any running timer
        // untouched.
        if (!image_ || !image_->EnsureLoaded() || image_->FrameCount() <= 1) return;
    }
    // The old timer is stopped before it is replaced, so it does not keep ticking alongside the
    // new one.
    if (timer_) timer_->Stop();
    // A fresh timer always starts at the full rate.
    resting_ = false;
    switch (drawMode_) {
    case DRAW_MODE_MMTIMER: timer_ = std::make_unique<CKelMMTimer>(this); break;
    case DRAW_MODE_TRTIMER: timer_ = std::make_unique<CKelTRTimer>(this); break;
    // Draw mode 0 and any value not listed use the window-message timer.
    default: timer_ = std::make_unique<CKelWMTimer>(this); break;
    }
    timer_->Start(kFramePeriodMs);
}

bool CKelPictureBox::OnTimer(IKelTimer* timer)
{
    // Nothing to draw while nothing of the box shows (hidden, or under other
    // windows): it is painted afresh when it shows again.
    const bool shown = shown_.IsShown(GetSafeHwnd());
    if (shown) Redraw();
    // A timer of window messages ticks in the message loop: under other
    // windows it slows down, so stacked boxes leave the loop free.
    if (drawMode_ == DRAW_MODE_WMTIMER && shown == resting_) {
        // Worked through: at full rate resting_ is false, so shown == resting_ only once the box
        // hides, and the timer restarts at kRestMs; when it shows again, shown and resting_ are
        // both true, and it goes back to kFramePeriodMs.
        resting_ = !shown;
        timer->Start(resting_ ? CKelShownWatch::kRestMs : kFramePeriodMs);
    }
    return true;
}

LRESULT CKelPictureBox::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    // The skin sees each message first; any message it takes returns 1 without reaching the
    // handling below.
    if (skin_.OnMessage(GetSafeHwnd(), msg)) return 1;
    // Signed shorts keep positions left of or above the client negative; the point only matters
    // for the mouse messages.
    const POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
    switch (msg) {
    case WM_ERASEBKGND:
        // All painting happens in the erase step, onto the DC given in wparam.
        Redraw(reinterpret_cast<HDC>(wparam));
        return 1;
    case WM_LBUTTONDOWN:
        SetFocus(GetSafeHwnd());
        if (skin_.IsClickable()) OnClicked(at);
        break;
    case WM_RBUTTONDOWN:
        SetFocus(GetSafeHwnd());
        if (skin_.IsClickable()) OnRightClicked(at);
        break;
    case WM_IMAGE_READY:
        UpdateTimer();
        // TRUE asks for an erase, which here is a full Redraw.
        InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
        return 0;
    case WM_DESTROY:
        // Stopped and dropped while the window still exists, so no later tick paints a destroyed
        // window.
        if (timer_) timer_->Stop();
        timer_.reset();
        break;
    default:
        break;
    }
    return CKelWnd::WindowProc(msg, wparam, lparam);
}

BOOL CKelPictureBox::PreTranslateMessage(MSG* msg)
{
    // Each message goes to the tooltip before normal translation.
    skin_.ToolTip().Relay(msg);
    return CKelWnd::PreTranslateMessage(msg);
}
