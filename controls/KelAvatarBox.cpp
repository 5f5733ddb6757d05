/*
 * Runs the avatar box window. Layers are loaded as images that post WM_IMAGE_READY to the window
 * when they arrive, and each change goes through Compose, which redraws background and layers into
 * an off-screen bitmap and invalidates the window. WM_ERASEBKGND only copies that bitmap and the
 * skin's frame to the screen, first composing if a timer step was skipped while hidden.
 * UpdateAnimation, run on every compose, starts or stops the compose timer as the layers become
 * animated or not, and WM_SIZE rebuilds the bitmap at the new client size.
 */
#include "controls/KelAvatarBox.h"

#include "action/KelGdiHandle.h"
#include "controls/KelMemDC.h"
#include "services/HttpUrl.h"

#include <commctrl.h>

#include <string_view>
#include <utility>

namespace {

// An http:// URL whose path is the blank image's, on whatever server.
bool IsBlankImage(const std::string& name)
{
    if (!HasHttpScheme(name)) return false;
    const std::string_view rest = std::string_view(name).substr(7);
    const size_t path = rest.find('/');
    return path != std::string_view::npos && rest.substr(path) == CKelAvatarBox::kBlankPath;
}

} // namespace

CKelAvatarBox::~CKelAvatarBox()
{
    // The window does not outlive its object: one that still exists is destroyed here.
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CKelAvatarBox::CreateBox(DWORD style, DWORD exStyle, const RECT& rect, HWND parent, UINT id)
{
    return skin_.CreateFramed(*this, kClassName, "AvatarBox", style, exStyle, rect, parent, id);
}

void CKelAvatarBox::Setup(const std::vector<Layer>& layers, CKelPtr<CKelImage> background, const std::string& tooltip,
                          std::string sound, bool greyscale, bool clickable, const CKelColorSet& colors)
{
    skin_.ClickSound().Set(std::move(sound));
    skin_.SetColors(colors);
    greyscale_ = greyscale;
    background_ = std::move(background);
    skin_.SetClickable(GetSafeHwnd(), clickable);
    // An empty text clears a tip set up before; without one, none is made.
    if (!tooltip.empty() || skin_.ToolTip().Get()) skin_.ToolTip().SetText(GetSafeHwnd(), tooltip);
    SetLayers(layers);
}

void CKelAvatarBox::SetLayers(const std::vector<Layer>& layers)
{
    draw_.Clear();
    for (const Layer& layer : layers) {
        // Empty and blank names leave their slot empty, which draws nothing and counts for neither
        // centring nor animation.
        if (layer.image.empty() || IsBlankImage(layer.image)) continue;
        // LoadImage may return an image still arriving; its WM_IMAGE_READY to this window later
        // brings another Compose.
        draw_.SetLayer(layer.part, LoadImage(layer.image.c_str(), GetSafeHwnd(), WM_IMAGE_READY));
    }
    Compose();
}

void CKelAvatarBox::SetBackground(CKelPtr<CKelImage> image)
{
    background_ = std::move(image);
    Compose();
}

void CKelAvatarBox::SetBackground(HBITMAP bitmap)
{
    SetBackground(LoadImageFromBitmap(bitmap, TRUE));
}

void CKelAvatarBox::SetGreyscale(bool greyscale)
{
    greyscale_ = greyscale;
    Compose();
}

void CKelAvatarBox::CreateComposeBitmap()
{
    RECT client{};
    GetClientRect(GetSafeHwnd(), &client);
    // One bitmap the size of the client area, made again on each WM_SIZE; when it cannot be made,
    // compose_ stays null and the box paints only its frame.
    compose_ = std::make_unique<CKelBitmapDC>(nullptr, client.right, client.bottom);
    if (!compose_->Get()) {
        compose_.reset();
        return;
    }
    CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(skin_.Color(UI_COLOR_WINDOW)));
    FillRect(compose_->Get(), &client, brush.Get());
}

void CKelAvatarBox::Compose()
{
    ComposeBitmap();
    InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
}

void CKelAvatarBox::ComposeBitmap()
{
    stale_ = false;
    // Animation is checked on every compose, even without a bitmap, so a layer that turns out
    // animated once loaded starts the timer.
    UpdateAnimation();
    if (!compose_) return;
    ++composed_;
    const HDC dc = compose_->Get();
    RECT client{};
    GetClientRect(GetSafeHwnd(), &client);
    if (!background_ || !background_->DrawAt(dc, 0, 0)) {
        CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(skin_.Color(UI_COLOR_WINDOW)));
        FillRect(dc, &client, brush.Get());
    }
    draw_.Draw(dc, SIZE{client.right, client.bottom}, greyscale_);
}

// The timer runs only while a loaded layer has frames to show.
void CKelAvatarBox::UpdateAnimation()
{
    const HWND hwnd = GetSafeHwnd();
    if (!hwnd) return;
    const bool animated = draw_.IsAnimated();
    if (animated == animating_) return;
    animating_ = animated;
    resting_ = false;
    if (animated) {
        SetTimer(hwnd, kComposeTimer, kComposePeriodMs, nullptr);
    } else {
        KillTimer(hwnd, kComposeTimer);
    }
}

void CKelAvatarBox::Notify(UINT code)
{
    const HWND hwnd = GetSafeHwnd();
    NMHDR header{};
    header.hwndFrom = hwnd;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    header.code = code;
    ::SendMessageA(GetParent(hwnd), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

LRESULT CKelAvatarBox::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (skin_.OnMessage(GetSafeHwnd(), msg)) return 1;
    switch (msg) {
    case WM_CREATE: {
        const LRESULT result = CKelWnd::WindowProc(msg, wparam, lparam);
        CreateComposeBitmap();
        return result;
    }
    case WM_SIZE:
        CreateComposeBitmap();
        Compose();
        break;
    case WM_TIMER:
        if (wparam == kComposeTimer) {
            // A box nothing of which shows (hidden, or under other windows)
            // composes when it is painted again and only looks now and then
            // whether it shows: many boxes stacked cost what the one on top
            // costs.
            const bool shown = IsClientShown(GetSafeHwnd());
            // The period changes only when visibility changes. Example: with resting_ false and
            // the box not shown, resting_ becomes true and the timer slows to the rest period;
            // once shown again it returns to kComposePeriodMs.
            if (shown == resting_) {
                resting_ = !shown;
                SetTimer(GetSafeHwnd(), kComposeTimer, resting_ ? CKelShownWatch::kRestMs : kComposePeriodMs, nullptr);
            }
            if (shown) {
                Compose();
            } else {
                stale_ = true;
            }
            return 0;
        }
        break;
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(GetSafeHwnd(), &client);
        // A hidden box skipped compose steps, so the picture it next shows is brought up to date
        // before copying.
        if (stale_) ComposeBitmap();
        const CKelMemDC memory(reinterpret_cast<HDC>(wparam), &client);
        if (compose_) BitBlt(memory.Get(), 0, 0, client.right, client.bottom, compose_->Get(), 0, 0, SRCCOPY);
        skin_.DrawFrame(memory.Get(), client);
        return 1;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        SetFocus(GetSafeHwnd());
        if (!skin_.IsClickable()) break;
        skin_.ClickSound().Play();
        Notify(static_cast<UINT>(msg == WM_LBUTTONDOWN ? NM_CLICK : NM_RCLICK));
        // The parent may have destroyed the box.
        if (!IsWindow(GetSafeHwnd())) return 0;
        break;
    }
    case WM_IMAGE_READY:
        Compose();
        return 0;
    case WM_DESTROY:
        // Timer and bitmap go with the window; animating_ is cleared so that a new window would
        // start its timer again.
        KillTimer(GetSafeHwnd(), kComposeTimer);
        animating_ = false;
        compose_.reset();
        break;
    default:
        break;
    }
    return CKelWnd::WindowProc(msg, wparam, lparam);
}

BOOL CKelAvatarBox::PreTranslateMessage(MSG* msg)
{
    skin_.ToolTip().Relay(msg);
    return CKelWnd::PreTranslateMessage(msg);
}
