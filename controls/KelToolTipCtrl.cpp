/*
 * A popup window that paints a skin image at the image's own size and hides itself. ShowAt sizes
 * and shows the window, and if either tracking flag is on it starts a 100 ms timer. On each tick,
 * WindowProc checks whether the pointer has left both the tip and its owner, or whether focus has
 * left a child inside the tip, and then calls Hide. Hide tells the owner, then either just hides
 * the window or hides it and closes it. PreTranslateMessage passes key and wheel messages that
 * arrive in the tip on to the owner, or to the focused child if the pointer is over it.
 */
#include "controls/KelToolTipCtrl.h"

#include "action/KelGdiHandle.h"
#include "services/KelDraw.h"

#include <utility>

BOOL CKelToolTipCtrl::CreateTip(const RECT& rect, HWND parent, bool dropShadow)
{
    // Registering one name twice with another style fails: each look has its own name.
    const char* className = dropShadow ? kShadowClassName : kClassName;
    const UINT classStyle = dropShadow ? CS_DROPSHADOW : 0;
    // A failed registration returns FALSE here, and owner_ is left unchanged.
    if (!RegisterWindowClass(className, classStyle, nullptr, nullptr)) return FALSE;
    owner_ = parent;
    return Create(className, "", WS_POPUP, 0, rect, parent, 0);
}

void CKelToolTipCtrl::SetImage(CKelPtr<CKelImage> image)
{
    image_ = std::move(image);
    // Before CreateTip there is no window, so the image is only stored and gets drawn on the first
    // erase.
    if (const HWND hwnd = GetSafeHwnd()) InvalidateRect(hwnd, nullptr, TRUE);
}

void CKelToolTipCtrl::SetTracking(bool mouse, bool focus)
{
    hideOnMouseLeave_ = mouse;
    hideOnFocusLoss_ = focus;
}

BOOL CKelToolTipCtrl::ShowAt(int x, int y)
{
    const HWND hwnd = GetSafeHwnd();
    // The window takes its size from the image, so a missing or unloadable image returns FALSE and
    // the tip stays as it was.
    if (!hwnd || !image_ || !image_->EnsureLoaded()) return FALSE;
    // Each showing forgets the child focused during the previous one, so HasFocusLeftChild reacts
    // only after WM_KILLFOCUS records a new one.
    focusedChild_ = nullptr;
    if (hideOnMouseLeave_ || hideOnFocusLoss_) SetTimer(hwnd, kHideTimer, kHidePeriodMs, nullptr);
    // For example, a 120x40 image at (300, 200) covers screen pixels 300..419 across and 200..239
    // down.
    return SetWindowPos(hwnd, HWND_TOP, x, y, image_->Width(), image_->Height(), SWP_SHOWWINDOW);
}

void CKelToolTipCtrl::Hide()
{
    const HWND hwnd = GetSafeHwnd();
    // Once per showing: the timer and the focus may both ask.
    if (!hwnd || !IsWindowVisible(hwnd)) return;
    KillTimer(hwnd, kHideTimer);
    // lParam carries the tip's own handle, so an owner with several tips can tell which one hid.
    if (owner_) PostMessageA(owner_, WM_TIP_HIDDEN, 0, reinterpret_cast<LPARAM>(hwnd));
    if (hideOnly_) {
        ShowWindow(SW_HIDE);
        return;
    }
    // The window is hidden at once, without moving, resizing or activating anything. WM_CLOSE is
    // then posted, so the destruction happens after the current message returns.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
}

bool CKelToolTipCtrl::Contains(HWND hwnd) const
{
    const HWND tip = GetSafeHwnd();
    // A null handle never matches; the tip itself or any of its descendants does.
    return hwnd && (hwnd == tip || IsChild(tip, hwnd));
}

bool CKelToolTipCtrl::IsPointerOutside() const
{
    POINT point{};
    GetCursorPos(&point);
    RECT rect{};
    if (GetWindowRect(GetSafeHwnd(), &rect) && PtInRect(&rect, point)) return false;
    // A null owner, or one whose rectangle cannot be read, counts as outside.
    return !(owner_ && GetWindowRect(owner_, &rect) && PtInRect(&rect, point));
}

bool CKelToolTipCtrl::HasFocusLeftChild() const
{
    // True only once focus has moved into a child of the tip and then on to a window that is
    // neither the tip nor inside it.
    return focusedChild_ && !Contains(GetFocus());
}

LRESULT CKelToolTipCtrl::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
    case WM_ERASEBKGND:
        if (image_) {
            const CKelGdiHandle<HBITMAP> bitmap(image_->GetHBITMAP());
            if (bitmap) DrawTransparent(reinterpret_cast<HDC>(wparam), bitmap.Get(), 0, 0, nullptr, CKelImage::kColourKey);
        }
        // Returning 1 tells Windows the background is erased, so the class brush never paints over
        // the image.
        return 1;
    case WM_TIMER:
        if (wparam != kHideTimer) break;
        if ((hideOnMouseLeave_ && IsPointerOutside()) || (hideOnFocusLoss_ && HasFocusLeftChild())) Hide();
        return 0;
    case WM_KILLFOCUS: {
        const HWND next = reinterpret_cast<HWND>(wparam);
        // Focus moving to a window inside the tip is recorded instead of hiding, and the timer
        // then watches that child.
        if (Contains(next)) {
            focusedChild_ = next;
        } else if (hideOnFocusLoss_) {
            Hide();
        }
        break;
    }
    case WM_IMAGE_READY:
        InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
        return 0;
    case WM_DESTROY:
        KillTimer(GetSafeHwnd(), kHideTimer);
        break;
    default:
        break;
    }
    return CKelWnd::WindowProc(msg, wparam, lparam);
}

BOOL CKelToolTipCtrl::PreTranslateMessage(MSG* msg)
{
    if ((msg->message == WM_KEYDOWN || msg->message == WM_MOUSEWHEEL) && Contains(msg->hwnd)) {
        POINT point{};
        GetCursorPos(&point);
        // IsWindow passes over a recorded child that has since been destroyed.
        const bool childUnderPointer = focusedChild_ && IsWindow(focusedChild_) && WindowFromPoint(point) == focusedChild_;
        const HWND target = childUnderPointer ? focusedChild_ : owner_;
        // Sending to the window the message is already addressed to would deliver it twice, so
        // that case is skipped.
        if (target && target != msg->hwnd) ::SendMessageA(target, msg->message, msg->wParam, msg->lParam);
    }
    return CKelWnd::PreTranslateMessage(msg);
}
