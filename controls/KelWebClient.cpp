/*
 * Frames a browser in a skinned window with its own scroll bars, background, overlay and loading
 * image. Layout fits the browser inside the drawn frame. Once a top-level document has completed,
 * Layout asks the browser for the page size to decide which bars show and what range each gets,
 * and OnScroll then moves bar and page together. Navigate starts a timer that repaints the loading
 * image until the top-level DocumentComplete stops it. Browser events arrive through OnWebEvent
 * and go to the parent as WM_NOTIFY carrying NMKELWEB; because the parent may delete this object,
 * alive_ is checked afterwards.
 */
#include "controls/KelWebClient.h"

#include "controls/KelMemDC.h"
#include "services/KelDraw.h"

#include <exdispid.h>

#include <algorithm>
#include <utility>

namespace {

// These styles are drawn by this window, so they are withheld from Windows.
constexpr DWORD kOwnStyles = WS_BORDER | WS_VSCROLL | WS_HSCROLL;

bool IsVisible(const CKelWindow& window)
{
    const HWND hwnd = window.GetSafeHwnd();
    // This reads the WS_VISIBLE bit directly, so a bar counts as shown even while this window
    // itself is hidden.
    return hwnd && (GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE);
}

int MaxPosition(const CKelScrollBar& bar)
{
    const SCROLLINFO info = bar.GetScrollInfo(SIF_RANGE | SIF_PAGE);
    // The highest position a page-sized thumb can reach is nMax - nPage + 1. For example, a range
    // of 0..999 with a page of 300 gives 700; without a page the result is nMax. Clamping makes a
    // page larger than the range give 0.
    const long long highest = info.nPage > 0 ? static_cast<long long>(info.nMax) - info.nPage + 1 : info.nMax;
    return static_cast<int>(std::clamp<long long>(highest, 0, INT_MAX));
}

} // namespace

CKelWebClient::CKelWebClient(std::unique_ptr<IKelWebBrowser> browser)
    : browser_(browser ? std::move(browser) : std::make_unique<CKelWebBrowser>()),
      vThickness_(GetSystemMetrics(SM_CXVSCROLL)),
      hThickness_(GetSystemMetrics(SM_CYHSCROLL))
{
}

CKelWebClient::~CKelWebClient()
{
    // The children go with the window while every member still lives.
    DestroyWindow();
}

BOOL CKelWebClient::CreateClient(DWORD style, DWORD exStyle, const RECT& rect, HWND parent, UINT id)
{
    if (!RegisterWindowClass(kClassName, CS_DBLCLKS, nullptr, nullptr)) return FALSE;
    style_ = style;
    exStyle_ = exStyle;
    // The frame skin keeps the full style, borders included, while Windows gets the trimmed one.
    skin_.SetFrameStyles(style, exStyle);
    // The frame is drawn here, the bars are ours: Windows draws neither.
    const DWORD windowStyle = (style & ~kOwnStyles) | WS_CLIPCHILDREN;
    const DWORD windowExStyle = exStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME);
    if (!Create(kClassName, "WebClient", windowStyle, windowExStyle, rect, parent, id)) return FALSE;
    // By now WM_CREATE has made the browser window, so this first layout places it.
    Layout();
    return TRUE;
}

void CKelWebClient::Setup(const CKelColorSet& colors, CKelScrollSkin vertical, CKelScrollSkin horizontal)
{
    // The thicknesses are read before the skins are moved into the bars.
    vThickness_ = vertical.Thickness(true);
    hThickness_ = horizontal.Thickness(false);
    vbar_.SetSkin(std::move(vertical));
    hbar_.SetSkin(std::move(horizontal));
    SetColors(colors);
}

void CKelWebClient::SetColors(const CKelColorSet& colors)
{
    skin_.SetColors(colors);
    vbar_.SetColors(colors);
    hbar_.SetColors(colors);
    Layout();
}

void CKelWebClient::SetImages(CKelPtr<CKelImage> overlay, CKelPtr<CKelImage> background, CKelPtr<CKelImage> loading)
{
    overlay_ = std::move(overlay);
    background_ = std::move(background);
    loading_ = std::move(loading);
    // The loading image is re-centred on its next paint.
    loadingAt_ = {-1, -1};
    if (GetSafeHwnd()) InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
}

bool CKelWebClient::Navigate(const std::string& url, DWORD flags, const std::string& target,
                             const std::string& postData, const std::string& headers)
{
    const HWND hwnd = GetSafeHwnd();
    if (!hwnd) return false;
    // BeforeNavigate2 reaches the parent from inside this call, and the
    // parent may delete this object.
    const std::weak_ptr<int> alive = alive_;
    const bool started = browser_->Navigate(url, flags, target, postData, headers);
    // If the object died or its window changed during the call, nothing more is touched, but the
    // browser's answer is still returned.
    if (alive.expired() || GetSafeHwnd() != hwnd) return started;
    Layout();
    // A browser that refused the address loads nothing.
    if (started && !loadingTimer_) loadingTimer_ = SetTimer(hwnd, kLoadingTimer, kLoadingMs, nullptr);
    return started;
}

void CKelWebClient::NavigateLater(std::string url)
{
    pendingUrl_ = std::move(url);
    // A second call before the message arrives replaces the address, and only one navigation
    // follows, because the second message finds pendingUrl_ empty.
    PostMessageA(GetSafeHwnd(), WM_NAVIGATE_LATER, 0, 0);
}

bool CKelWebClient::IsScrollBarShown(bool vertical) const
{
    return IsVisible(vertical ? vbar_ : hbar_);
}

void CKelWebClient::StopLoading()
{
    // Not loading means nothing to stop, so repeated calls, including the one from WM_DESTROY, do
    // nothing.
    if (!loadingTimer_) return;
    KillTimer(GetSafeHwnd(), kLoadingTimer);
    loadingTimer_ = 0;
    InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
}

void CKelWebClient::OnWebEvent(CKelWebEvent& event)
{
    const HWND hwnd = GetSafeHwnd();
    if (!hwnd) return;
    // Only the top-level document ends loading; completions from frames just pass on to the
    // parent.
    if (event.id == DISPID_DOCUMENTCOMPLETE && event.topLevel) {
        loaded_ = true;
        // The page's own bars are switched off so that only this window's bars show.
        browser_->SetBodyScroll(L"no");
        StopLoading();
        Layout(true);
    }
    // WindowClosing is refused by default; the parent may clear the flag through record.cancel.
    if (event.id == DISPID_WINDOWCLOSING) event.cancel = TRUE;
    NMKELWEB record{};
    record.hdr.hwndFrom = hwnd;
    record.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    record.hdr.code = static_cast<UINT>(event.id);
    switch (event.id) {
    case DISPID_BEFORENAVIGATE2:
    case DISPID_NAVIGATECOMPLETE2:
    case DISPID_DOCUMENTCOMPLETE:
        // These pointers point into event and stay valid only for the SendMessage below.
        record.text = event.url.c_str();
        break;
    case DISPID_TITLECHANGE:
        record.text = event.title.c_str();
        break;
    default:
        break;
    }
    // The parent writes through this pointer straight into event.cancel, which the caller then
    // reads back for the browser.
    record.cancel = event.cancellable ? &event.cancel : nullptr;
    // The parent may destroy this window: nothing of it is touched after.
    if (const HWND parent = GetParent(hwnd)) {
        ::SendMessageA(parent, WM_NOTIFY, record.hdr.idFrom, reinterpret_cast<LPARAM>(&record));
    }
}

void CKelWebClient::Layout(bool resend)
{
    const HWND hwnd = GetSafeHwnd();
    if (!hwnd) return;
    RECT area{};
    GetClientRect(hwnd, &area);
    const int frame = FrameWidth(style_, exStyle_);
    InflateRect(&area, -frame, -frame);
    if (area.right < area.left) area.right = area.left;
    // The frame comes off every side. A window narrower than twice the frame collapses to an empty
    // area instead of a negative one.
    if (area.bottom < area.top) area.bottom = area.top;

    bool vertical = false;
    bool horizontal = false;
    SIZE page{};
    // Until a document is complete, no bars show and the browser fills the whole area.
    if (loaded_) {
        page = browser_->GetDocumentSize();
        const auto taller = [&] {
            return (style_ & WS_VSCROLL) && page.cy > area.bottom - area.top - (horizontal ? hThickness_ : 0);
        };
        // Three passes settle the bars. For example, with an area of 400x300, bars 16 thick and a
        // page of 410x290: vertical is false (290 <= 300), horizontal is true (410 > 400), and
        // vertical becomes true (290 > 284).
        vertical = taller();
        horizontal = (style_ & WS_HSCROLL) && page.cx > area.right - area.left - (vertical ? vThickness_ : 0);
        // The horizontal bar takes height from the page: ask again.
        vertical = taller();
    }
    RECT view = area;
    // The bars are cut off the right and bottom edges, and never beyond zero width or height.
    if (vertical) view.right = std::max(view.left, view.right - vThickness_);
    if (horizontal) view.bottom = std::max(view.top, view.bottom - hThickness_);

    browser_->Place(view);
    const auto range = [&](CKelScrollBar& bar, bool shown, long size, long visible) {
        if (!shown) return;
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        // The range is 0..size-1 with the visible size as the page. For example, a 1200-pixel page
        // shown in 400 pixels gives 0..1199 with a page of 400, so the highest position is 800.
        info.nMax = size > 0 ? size - 1 : 0;
        info.nPage = static_cast<UINT>(std::max(0L, visible));
        bar.SetScrollInfo(info);
        if (!resend) return;
        // The range clamped the position; the page follows when this arrives.
        const int position = bar.GetScrollPos();
        // The message is posted, so the page moves after this layout. OnScroll's SB_THUMBPOSITION
        // keeps the bar's own clamped position and passes it to the page.
        PostMessageA(hwnd, &bar == &vbar_ ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position),
                     reinterpret_cast<LPARAM>(bar.GetSafeHwnd()));
    };
    range(vbar_, vertical, page.cy, view.bottom - view.top);
    range(hbar_, horizontal, page.cx, view.right - view.left);
    // The bars sit just outside the view and inside the frame. A bar that is not needed is hidden
    // but never destroyed.
    PlaceBar(true, vertical, RECT{view.right, view.top, view.right + vThickness_, view.bottom});
    PlaceBar(false, horizontal, RECT{view.left, view.bottom, view.right, view.bottom + hThickness_});
    InvalidateRect(hwnd, nullptr, FALSE);
}

void CKelWebClient::PlaceBar(bool vertical, bool show, const RECT& rect)
{
    CKelScrollBar& bar = vertical ? vbar_ : hbar_;
    HWND hwnd = bar.GetSafeHwnd();
    if (!show) {
        if (IsVisible(bar)) ::ShowWindow(hwnd, SW_HIDE);
        return;
    }
    // Made when first needed: most pages never need one.
    if (!hwnd) {
        // The bar is created without WS_VISIBLE, and the SWP_SHOWWINDOW below shows it.
        bar.CreateBar(WS_CHILD | (vertical ? SBS_VERT : SBS_HORZ), rect, GetSafeHwnd(),
                      vertical ? kVerticalBarId : kHorizontalBarId);
        hwnd = bar.GetSafeHwnd();
        if (!hwnd) return;
    }
    SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CKelWebClient::OnScroll(bool vertical, int code)
{
    CKelScrollBar& bar = vertical ? vbar_ : hbar_;
    const UINT barPage = bar.GetScrollInfo(SIF_PAGE).nPage;
    // A bar without a page moves kDefaultPage for page steps.
    const long long page = barPage > 0 ? barPage : kDefaultPage;
    // Using long long means adding a page near INT_MAX cannot overflow before the clamp.
    long long position = bar.GetScrollPos();
    switch (code) {
    case SB_LINEUP:
        position -= kLine;
        break;
    case SB_LINEDOWN:
        position += kLine;
        break;
    case SB_PAGEUP:
        position -= page;
        break;
    case SB_PAGEDOWN:
        position += page;
        break;
    case SB_TOP:
        position = 0;
        break;
    case SB_BOTTOM:
        position = MaxPosition(bar);
        break;
    case SB_THUMBTRACK:
    // Track and position codes keep the bar's current position; the position in wparam is not
    // read.
    case SB_THUMBPOSITION:
        break;
    default:
        // Other codes, such as SB_ENDSCROLL, change nothing.
        return;
    }
    // For example, a position of 750 with a maximum of 700 scrolls to 700, and -20 gives 0.
    const int clamped = static_cast<int>(std::clamp<long long>(position, 0, MaxPosition(bar)));
    bar.SetScrollPos(clamped);
    if (vertical) {
        browser_->SetScrollTop(clamped);
    } else {
        browser_->SetScrollLeft(clamped);
    }
}

RECT CKelWebClient::LoadingRect()
{
    if (!loading_ || !loading_->EnsureLoaded()) return {};
    // The position is computed once and kept until SetImages resets it, so resizing does not
    // re-centre the image.
    if (loadingAt_.x < 0 || loadingAt_.y < 0) {
        RECT client{};
        GetClientRect(GetSafeHwnd(), &client);
        // The image is centred in the client. For example, a 500x300 client with a 64x64 image
        // gives (218, 118); an image larger than the client sits at 0.
        loadingAt_ = {std::max(0L, (client.right - loading_->Width()) / 2),
                      std::max(0L, (client.bottom - loading_->Height()) / 2)};
    }
    return RECT{loadingAt_.x, loadingAt_.y, loadingAt_.x + loading_->Width(), loadingAt_.y + loading_->Height()};
}

void CKelWebClient::Paint(HDC dc, const RECT& client)
{
    if (background_ && background_->EnsureLoaded()) {
        background_->DrawAt(dc, client.left, client.top);
    } else {
        const CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(skin_.Color(UI_COLOR_WINDOW)));
        FillRect(dc, &client, brush.Get());
    }
    if (overlay_ && overlay_->EnsureLoaded()) overlay_->DrawAt(dc, client.left, client.top);
    if (loadingTimer_) {
        const RECT at = LoadingRect();
        if (!IsRectEmpty(&at)) loading_->AnimateAndDraw(dc, at.left, at.top, 1.0);
    }
    skin_.DrawFrame(dc, client);
    // When both bars show, the square between them is filled with the 3D face colour. Its corners
    // come from the bars' screen rectangles, mapped into client coordinates.
    if (IsVisible(vbar_) && IsVisible(hbar_)) {
        RECT vertical{};
        RECT horizontal{};
        GetWindowRect(vbar_.GetSafeHwnd(), &vertical);
        GetWindowRect(hbar_.GetSafeHwnd(), &horizontal);
        RECT corner{vertical.left, horizontal.top, vertical.right, horizontal.bottom};
        MapWindowPoints(nullptr, GetSafeHwnd(), reinterpret_cast<POINT*>(&corner), 2);
        const CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(skin_.Color(UI_COLOR_FACE3D)));
        FillRect(dc, &corner, brush.Get());
    }
}

LRESULT CKelWebClient::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (const auto answer = AnswerOffScreenPaint(GetSafeHwnd(), msg, wparam,
                                                 [this](HDC dc, const RECT& client) { Paint(dc, client); })) {
        // When AnswerOffScreenPaint returns a value, the message is finished and that value is the
        // result.
        return *answer;
    }
    switch (msg) {
    case WM_CREATE: {
        const LRESULT created = CKelWnd::WindowProc(msg, wparam, lparam);
        if (created == -1) return -1;
        const HWND hwnd = GetSafeHwnd();
        // The base handler runs first so the handle exists before the browser is made as its
        // child. If the browser fails, nothing is reported and the window is still created.
        browser_->CreateBrowser(hwnd, kBrowserId, this);
        return created;
    }
    case WM_SIZE:
        Layout();
        break;
    case WM_TIMER:
        if (wparam != kLoadingTimer) break;
        if (loadingTimer_) {
            const RECT at = LoadingRect();
            // Only the loading image's rectangle is invalidated on each tick.
            InvalidateRect(GetSafeHwnd(), &at, FALSE);
        }
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        OnScroll(msg == WM_VSCROLL, LOWORD(wparam));
        return 0;
    case WM_MOUSEWHEEL: {
        // The wheel scrolls vertically unless only the horizontal bar is shown. Each message moves
        // one line, whatever the delta.
        const bool vertical = IsVisible(vbar_) || !IsVisible(hbar_);
        OnScroll(vertical, GET_WHEEL_DELTA_WPARAM(wparam) > 0 ? SB_LINEUP : SB_LINEDOWN);
        return 0;
    }
    case WM_IMAGE_READY:
        // The bars' skin images arrive here too.
        RedrawWindow(GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        return 0;
    case WM_NAVIGATE_LATER:
        // exchange empties pendingUrl_ before navigating, so an address set by NavigateLater
        // during this Navigate is kept.
        if (!pendingUrl_.empty()) Navigate(std::exchange(pendingUrl_, {}));
        return 0;
    case WM_DESTROY:
        StopLoading();
        // Closed while its window is still there.
        browser_->CloseBrowser();
        break;
    default:
        break;
    }
    return CKelWnd::WindowProc(msg, wparam, lparam);
}
