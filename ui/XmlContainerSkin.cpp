/*
 * Keeps the resolved images and title text of a skinned window and handles its painting, caption
 * hit testing, icons and grip resizing. Load must run before Paint, which draws from what Load
 * resolved. Grip resizing is a small state machine across mouse messages: a move over the grip
 * captures the mouse and shows the size cursor, a button down in the grip records the window
 * rectangle and screen point, later moves resize from those, and a button up ends it.
 * OnMouseMessage routes these messages and answers WM_SETCURSOR with the cursor the moves chose.
 */
#include "ui/XmlContainerSkin.h"

#include "ui/XmlContainer.h"
#include "ui/XmlDraw.h"
#include "ui/XmlResolve.h"
#include "wnd/KelDC.h"

#include <algorithm>
#include <optional>

void XmlContainerSkin::Load(const XmlContainerProperty& property)
{
    background_ = XmlResolve::Image(property.GetBgImage());
    grip_ = XmlResolve::Image(property.resizeImage);
    titleIcon_ = XmlResolve::Image(property.titleIcon);
    titleText_ = XmlResolve::Text(property.titleText);
}

void XmlContainerSkin::Paint(HWND hwnd, const XmlContainerProperty& property, CKelImage* buffer, HDC into) const
{
    std::optional<CKelPaintDC> paint;
    // Without a given DC, a paint DC is created in the optional, so it lives until the function
    // returns.
    const HDC dc = into ? into : paint.emplace(hwnd).Get();
    RECT client{};
    GetClientRect(hwnd, &client);
    const XmlDraw& draw = XmlDraw::Instance();
    draw.DrawBackground(dc, hwnd, client, property, buffer, background_.Get(), grip_.Get());
    draw.DrawTitle(dc, hwnd, titleText_, property, titleIcon_.Get());
}

LRESULT XmlContainerSkin::HitTest(HWND hwnd, const XmlContainerProperty& property, LPARAM point, LRESULT hit)
{
    // Windows without hit, or maximised ones, keep the default answer.
    if (!property.hit || IsZoomed(hwnd)) return hit;
    const RECT& caption = property.captionRect;
    if (IsRectEmpty(&caption)) return HTCAPTION;
    // The LPARAM holds signed screen coordinates, so each word goes through short to keep negative
    // positions left of or above the primary monitor.
    POINT at{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    ScreenToClient(hwnd, &at);
    return PtInRect(&caption, at) ? HTCAPTION : hit;
}

void XmlContainerSkin::SetIcons(HWND hwnd, const XmlContainerProperty& property)
{
    if (property.GetIcon().empty()) return;
    const std::string file = XmlResolve::ImageFile(property.GetIcon());
    const char* path = file.c_str();
    // path points into file, which outlives every call of the lambda.
    const auto load = [path](int cx, int cy) {
        return reinterpret_cast<LPARAM>(LoadImageA(nullptr, path, IMAGE_ICON, cx, cy, LR_LOADFROMFILE | LR_SHARED));
    };
    // Each size is loaded on its own; a failed load leaves that icon unchanged.
    if (const LPARAM big = load(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON))) {
        SendMessageA(hwnd, WM_SETICON, ICON_BIG, big);
    }
    if (const LPARAM small = load(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON))) {
        SendMessageA(hwnd, WM_SETICON, ICON_SMALL, small);
    }
}

std::string XmlContainerSkin::Caption(const XmlContainerProperty& property)
{
    return XmlResolve::Text(property.GetCaption());
}

void XmlContainerSkin::SetTitleText(HWND hwnd, std::string text)
{
    titleText_ = std::move(text);
    // The text is stored even before the window exists; a repaint is asked for only when there is
    // one.
    if (hwnd) InvalidateRect(hwnd, nullptr, TRUE);
}

namespace {

// Resize modes of RESIZE.
constexpr DWORD kResizeLeft = 1;
constexpr DWORD kResizeTop = 2;
constexpr DWORD kResizeRight = 4;
constexpr DWORD kResizeBottom = 8;

// A zero resize mode means there is no grip; the point is used as the mouse message gives it, in
// client coordinates.
bool InGrip(HWND hwnd, const XmlContainerProperty& property, LPARAM point)
{
    if (!property.resizeMode) return false;
    const RECT grip = XmlDraw::GripRect(hwnd, property);
    const POINT at{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    return PtInRect(&grip, at) != FALSE;
}

// Converts a mouse message's client point to screen coordinates, the space the start point and
// window rectangle use.
POINT ScreenPoint(HWND hwnd, LPARAM point)
{
    POINT at{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    ClientToScreen(hwnd, &at);
    return at;
}

} // namespace

bool XmlContainerSkin::OnMouseMessage(HWND hwnd, const XmlContainerProperty& property, UINT msg, LPARAM lparam)
{
    switch (msg) {
    // Mouse messages always go on to default handling after the grip has seen them.
    case WM_MOUSEMOVE:
        OnMouseMove(hwnd, property, lparam);
        return false;
    case WM_LBUTTONDOWN:
        OnButtonDown(hwnd, property, lparam);
        return false;
    case WM_LBUTTONUP:
        OnButtonUp(hwnd, property, lparam);
        return false;
    case WM_SETCURSOR:
        // Without a chosen cursor, WM_SETCURSOR falls through to default handling.
        if (!cursor_) return false;
        ::SetCursor(cursor_);
        return true;
    default:
        return false;
    }
}

void XmlContainerSkin::OnMouseMove(HWND hwnd, const XmlContainerProperty& property, LPARAM point)
{
    if (!resizing_) {
        // Capture keeps move messages coming while the pointer is over the grip, so leaving it is
        // noticed and the cursor cleared.
        if (InGrip(hwnd, property, point)) {
            if (GetCapture() != hwnd) SetCapture(hwnd);
            cursor_ = sizeCursor_;
            ::SetCursor(cursor_);
            return;
        }
        if (GetCapture() == hwnd) ReleaseCapture();
        cursor_ = nullptr;
        return;
    }
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    POINT at = ScreenPoint(hwnd, point);
    // The pointer is clamped to the work area, so dragging past it stops resizing: start x 500,
    // pointer at 2000 and a work area right edge of 1920 give dx 1420.
    at.x = std::clamp(at.x, work.left, work.right);
    at.y = std::clamp(at.y, work.top, work.bottom);
    const LONG dx = at.x - startPoint_.x;
    const LONG dy = at.y - startPoint_.y;
    RECT rect = startRect_;
    // Only the edges named by the mode move; with mode 8 (bottom) and dy 30 the window grows 30
    // pixels taller.
    if (resizeMode_ & kResizeLeft) rect.left += dx;
    if (resizeMode_ & kResizeTop) rect.top += dy;
    if (resizeMode_ & kResizeRight) rect.right += dx;
    if (resizeMode_ & kResizeBottom) rect.bottom += dy;
    // A child is placed in its parent's client coordinates.
    if (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) {
        // The rectangle is mapped as two points, its top-left and bottom-right corners.
        MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
    }
    SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void XmlContainerSkin::OnButtonDown(HWND hwnd, const XmlContainerProperty& property, LPARAM point)
{
    if (!InGrip(hwnd, property, point)) return;
    // Start rectangle and point are both in screen coordinates, so every later move measures dx
    // and dy from the same fixed origin.
    GetWindowRect(hwnd, &startRect_);
    startPoint_ = ScreenPoint(hwnd, point);
    // The mode is copied so a resize keeps the mode it started with.
    resizeMode_ = property.resizeMode;
    resizing_ = true;
}

void XmlContainerSkin::OnButtonUp(HWND hwnd, const XmlContainerProperty& property, LPARAM point)
{
    // Capture and cursor are kept when the button is released inside the grip, since the pointer
    // is still over it.
    if (resizing_ && !InGrip(hwnd, property, point)) {
        if (GetCapture() == hwnd) ReleaseCapture();
        cursor_ = nullptr;
    }
    resizing_ = false;
}
