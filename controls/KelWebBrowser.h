#pragma once
#include "controls/KelCustomControl.h"

#include <windows.h>
#include <exdisp.h>
#include <wrl/client.h>

#include <string>

class CKelWebSite;
class CKelWebEventSink;

// One event of the browser as the web client handles it: id is the event's
// DISPID (DISPID_BEFORENAVIGATE2...).
struct CKelWebEvent {
    DISPID id = 0;
    // The address of a navigation or document event, in the code page.
    std::string url;
    // TitleChange's title.
    std::wstring title;
    // DocumentComplete fires once per frame: only the top-level browser's
    // completes the page.
    bool topLevel = true;
    // Cancellable events (BeforeNavigate2, WindowClosing, NewWindow2): the
    // answer, read back into the browser's flag after the handler.
    bool cancellable = false;
    BOOL cancel = FALSE;
};

class IKelWebEvents {
public:
    virtual void OnWebEvent(CKelWebEvent& event) = 0;

protected:
    ~IKelWebEvents() = default;
};

// What the web client needs of a browser: its window, navigation, the size of
// the page and scrolling it. Every document access answers false or an empty
// size while there is no document or body (a browser without an HTML engine
// never has one).
class IKelWebBrowser {
public:
    virtual ~IKelWebBrowser() = default;

    // The browser's window as child id of parent; events go to events until
    // the browser is closed.
    virtual bool CreateBrowser(HWND parent, UINT id, IKelWebEvents* events) = 0;
    // Before the parent's window goes.
    virtual void CloseBrowser() = 0;
    virtual HWND GetBrowserHwnd() const = 0;
    // Where the browser's window goes, in its parent's client coordinates.
    virtual void Place(const RECT& rect) = 0;
    virtual bool Navigate(const std::string& url, DWORD flags, const std::string& target,
                          const std::string& postData, const std::string& headers) = 0;
    // The body's "scroll" attribute ("no" hides the page's own bars).
    virtual bool SetBodyScroll(const wchar_t* value) = 0;
    // The body's scroll width and height.
    virtual SIZE GetDocumentSize() = 0;
    virtual bool SetScrollTop(int top) = 0;
    virtual bool SetScrollLeft(int left) = 0;
};

// The WebBrowser control hosted in place in its parent window, with
// CKelWebSite as its site and a DWebBrowserEvents2 sink; its own window
// ("Shell Embedding") is the browser window and carries the child id. The
// control is closed before the parent's window goes or, when OLE goes down
// first (the module unloads with the window open), by CKelCustomControl.
class CKelWebBrowser : public IKelWebBrowser, public IKelOleHosted {
public:
    // {8856F961-340A-11D0-A96B-00C04FD705A2}
    static const CLSID kClsid;

    CKelWebBrowser();
    ~CKelWebBrowser() override;
    CKelWebBrowser(const CKelWebBrowser&) = delete;
    CKelWebBrowser& operator=(const CKelWebBrowser&) = delete;

    bool CreateBrowser(HWND parent, UINT id, IKelWebEvents* events) override;
    void CloseBrowser() override { CloseOle(); }
    HWND GetBrowserHwnd() const override { return hwnd_; }
    void Place(const RECT& rect) override;
    bool Navigate(const std::string& url, DWORD flags, const std::string& target, const std::string& postData,
                  const std::string& headers) override;
    bool SetBodyScroll(const wchar_t* value) override;
    SIZE GetDocumentSize() override;
    bool SetScrollTop(int top) override;
    bool SetScrollLeft(int left) override;

    // The control, null when it could not be made or is closed.
    IWebBrowser2* Control() const { return browser_.Get(); }
    void CloseOle() override;

private:
    // The document body as the interface asked for; null without one.
    template <class Interface>
    Microsoft::WRL::ComPtr<Interface> Body() const;

    Microsoft::WRL::ComPtr<IOleObject> object_;
    Microsoft::WRL::ComPtr<IWebBrowser2> browser_;
    Microsoft::WRL::ComPtr<IConnectionPoint> connection_;
    DWORD cookie_ = 0;
    HWND hwnd_ = nullptr;
    Microsoft::WRL::ComPtr<CKelWebSite> site_;
    Microsoft::WRL::ComPtr<CKelWebEventSink> sink_;
    bool hosted_ = false;
};
