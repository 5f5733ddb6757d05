#pragma once
#include "action/KelPtr.h"
#include "controls/KelControlSkin.h"
#include "controls/KelScrollBar.h"
#include "controls/KelWebBrowser.h"
#include "controls/KelWnd.h"
#include "services/KelImage.h"

#include <windows.h>

#include <memory>
#include <string>

// The record of a browser event's WM_NOTIFY (code: the event's DISPID).
struct NMKELWEB {
    NMHDR hdr;
    // BeforeNavigate2, NavigateComplete2, DocumentComplete: the address
    // (const char*, code page); TitleChange: the title (const wchar_t*); null
    // for the others.
    const void* text;
    // BeforeNavigate2, WindowClosing, NewWindow2: the answer, which the parent
    // may set or clear (a whole BOOL); null for the others.
    BOOL* cancel;
};

// The skinned frame around a browser ("WebClient"): the browser window (child
// 1000) fills the area inside the frame, less the skinned bars (children 100
// and 101, made when first shown) the stored WS_VSCROLL and WS_HSCROLL allow
// while the loaded page is larger than the area; the bars scroll the page's
// body. Remote skin images of the bars announce themselves to this window. It paints a
// background, an overlay and, while a page loads, a loading image, and turns
// the browser's events into WM_NOTIFY for its parent (NMKELWEB). A
// WindowClosing is refused unless the parent clears the flag.
class CKelWebClient : public CKelWnd, private IKelWebEvents {
public:
    static constexpr const char* kClassName = "KelWebClient";
    static constexpr UINT WM_IMAGE_READY = WM_USER + 1000;
    static constexpr UINT WM_NAVIGATE_LATER = WM_USER + 1001;
    static constexpr UINT kBrowserId = 1000;
    static constexpr UINT kVerticalBarId = 100;
    static constexpr UINT kHorizontalBarId = 101;
    static constexpr UINT_PTR kLoadingTimer = 1;
    static constexpr UINT kLoadingMs = 100;
    static constexpr int kLine = 20;
    static constexpr int kDefaultPage = 100;

    // browser: null for the WebBrowser control (CKelWebBrowser).
    explicit CKelWebClient(std::unique_ptr<IKelWebBrowser> browser = nullptr);
    ~CKelWebClient() override;

    // The style keeps WS_BORDER, WS_VSCROLL and WS_HSCROLL for the frame and
    // the bars; the window itself gets none of them.
    BOOL CreateClient(DWORD style, DWORD exStyle, const RECT& rect, HWND parent, UINT id);

    void Setup(const CKelColorSet& colors, CKelScrollSkin vertical, CKelScrollSkin horizontal);
    void SetColors(const CKelColorSet& colors);
    void SetImages(CKelPtr<CKelImage> overlay, CKelPtr<CKelImage> background, CKelPtr<CKelImage> loading);

    // Forwards to the browser, lays out and, when the browser took the
    // address, starts the loading image.
    bool Navigate(const std::string& url, DWORD flags = 0, const std::string& target = {},
                  const std::string& postData = {}, const std::string& headers = {});

    // Navigates once the thread's queue reaches it: a window being set up
    // (its parent not yet routing notifications) hears of it when ready.
    void NavigateLater(std::string url);

    bool IsDocumentLoaded() const { return loaded_; }
    bool IsLoading() const { return loadingTimer_ != 0; }
    bool IsScrollBarShown(bool vertical) const;
    CKelScrollBar& ScrollBar(bool vertical) { return vertical ? vbar_ : hbar_; }
    IKelWebBrowser& Browser() { return *browser_; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;

private:
    void OnWebEvent(CKelWebEvent& event) override;
    // Places browser and bars; resend also moves the page to the bars'
    // positions (after a new document).
    void Layout(bool resend = false);
    void PlaceBar(bool vertical, bool show, const RECT& rect);
    void OnScroll(bool vertical, int code);
    void StopLoading();
    RECT LoadingRect();
    void Paint(HDC dc, const RECT& client);

    std::unique_ptr<IKelWebBrowser> browser_;
    DWORD style_ = 0;
    DWORD exStyle_ = 0;
    bool loaded_ = false;
    CKelControlSkin skin_;
    CKelScrollBar vbar_;
    CKelScrollBar hbar_;
    int vThickness_;
    int hThickness_;
    UINT_PTR loadingTimer_ = 0;
    CKelPtr<CKelImage> overlay_;
    CKelPtr<CKelImage> background_;
    CKelPtr<CKelImage> loading_;
    POINT loadingAt_{-1, -1};
    std::string pendingUrl_;
    // Expires with the object: a caller whose notification may delete it checks.
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};
