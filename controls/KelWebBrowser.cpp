/*
 * Hosts the WebBrowser control in place inside a parent window and provides the IKelWebBrowser
 * operations. CreateBrowser requires the CKelCustomControl host to exist and be OLE-ready. It
 * creates the control, registers with the host, attaches a CKelWebSite, activates the control in
 * place to get its window, and connects a CKelWebEventSink to DWebBrowserEvents2. CloseOle undoes
 * all of this and is reached from the destructor, from CloseBrowser, from a failed CreateBrowser,
 * or from the host. The document accessors share Body, which walks from browser to document to
 * body and yields null at the first missing link.
 */
#include "controls/KelWebBrowser.h"

#include "controls/KelWebEvents.h"
#include "controls/KelWebSite.h"

#include <mshtml.h>

using Microsoft::WRL::ComPtr;

const CLSID CKelWebBrowser::kClsid = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

namespace {

// A BSTR owned for one call.
class CKelBstr {
public:
    explicit CKelBstr(const std::string& text)
    {
        // The first call only measures: it returns the count of wide characters needed in the
        // active code page, or 0 for empty text or on failure.
        const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
        // A null source makes SysAllocStringLen allocate room for size characters plus a
        // terminator, so empty text still gets a zero-length BSTR.
        bstr_ = SysAllocStringLen(nullptr, static_cast<UINT>(size > 0 ? size : 0));
        // The second call fills the buffer; for example, "abc" measures 3 and writes 3 wide
        // characters.
        if (bstr_ && size > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bstr_, size);
    }
    ~CKelBstr() { SysFreeString(bstr_); }
    CKelBstr(const CKelBstr&) = delete;
    CKelBstr& operator=(const CKelBstr&) = delete;

    BSTR Get() const { return bstr_; }

private:
    BSTR bstr_ = nullptr;
};

// A variant cleared when it goes.
struct CKelVariantArg {
    CKelVariantArg() { VariantInit(&value); }
    ~CKelVariantArg() { VariantClear(&value); }
    CKelVariantArg(const CKelVariantArg&) = delete;
    CKelVariantArg& operator=(const CKelVariantArg&) = delete;

    VARIANT value;
};

// Post data travels as a byte array.
void SetBytes(VARIANT& value, const std::string& bytes)
{
    // Empty data leaves the variant as VariantInit made it (VT_EMPTY).
    if (bytes.empty()) return;
    // A zero-based, one-dimensional array holding one byte per char of the string.
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    if (!array) return;
    void* data = nullptr;
    if (SUCCEEDED(SafeArrayAccessData(array, &data))) {
        memcpy(data, bytes.data(), bytes.size());
        SafeArrayUnaccessData(array);
    }
    // The variant now owns the array, and CKelVariantArg's VariantClear frees it when the argument
    // goes.
    V_VT(&value) = VT_ARRAY | VT_UI1;
    V_ARRAY(&value) = array;
}

void SetText(VARIANT& value, const std::string& text)
{
    if (text.empty()) return;
    const CKelBstr bstr(text);
    V_VT(&value) = VT_BSTR;
    // A separate copy is needed because the CKelBstr frees its string when this function returns;
    // VariantClear frees the copy.
    V_BSTR(&value) = SysAllocString(bstr.Get());
}

} // namespace

CKelWebBrowser::CKelWebBrowser() = default;

CKelWebBrowser::~CKelWebBrowser()
{
    CloseOle();
}

bool CKelWebBrowser::CreateBrowser(HWND parent, UINT id, IKelWebEvents* events)
{
    CKelCustomControl* hosting = CKelCustomControl::Peek();
    // Only one control per object, and only while the host exists and is OLE-ready.
    if (object_ || !parent || !hosting || !hosting->IsOleReady()) return false;
    if (FAILED(CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER, IID_IOleObject,
                                reinterpret_cast<void**>(object_.GetAddressOf())))) {
        return false;
    }
    // hosted_ records this registration, so CloseOle removes it exactly once, including on the
    // failure paths below.
    hosting->AddHosted(this);
    hosted_ = true;
    site_.Attach(new CKelWebSite(parent));
    object_->SetClientSite(site_.Get());
    OleSetContainedObject(object_.Get(), TRUE);
    // The control is activated with an empty rectangle; Place gives it its real size later.
    const RECT none{0, 0, 0, 0};
    ComPtr<IOleInPlaceObject> inPlace;
    // Any failure from activation onward unwinds everything done so far, host registration
    // included, through CloseOle.
    if (FAILED(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.Get(), 0, parent, &none)) ||
        FAILED(object_.As(&browser_)) || FAILED(object_.As(&inPlace)) || FAILED(inPlace->GetWindow(&hwnd_))) {
        CloseOle();
        return false;
    }
    // The child id goes on the browser's own window, not on the parent's.
    SetWindowLongPtrA(hwnd_, GWLP_ID, static_cast<LONG_PTR>(id));
    ComPtr<IConnectionPointContainer> points;
    // Events are optional: without a connection point the browser still works, and CreateBrowser
    // still returns true.
    if (SUCCEEDED(object_.As(&points)) && SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, &connection_))) {
        sink_.Attach(new CKelWebEventSink(events, browser_.Get()));
        // A cookie_ of 0 tells CloseOle there is nothing to unadvise.
        if (FAILED(connection_->Advise(sink_.Get(), &cookie_))) cookie_ = 0;
    }
    return true;
}

void CKelWebBrowser::Place(const RECT& rect)
{
    if (site_) site_->SetPosition(rect);
    ComPtr<IOleInPlaceObject> inPlace;
    // The same rectangle serves as both position and clip.
    if (object_ && SUCCEEDED(object_.As(&inPlace))) inPlace->SetObjectRects(&rect, &rect);
}

void CKelWebBrowser::CloseOle()
{
    if (hosted_) {
        if (CKelCustomControl* hosting = CKelCustomControl::Peek()) hosting->RemoveHosted(this);
        hosted_ = false;
    }
    if (sink_) sink_->Detach();
    if (connection_ && cookie_) connection_->Unadvise(cookie_);
    cookie_ = 0;
    connection_.Reset();
    sink_.Reset();
    browser_.Reset();
    if (object_) {
        ComPtr<IOleInPlaceObject> inPlace;
        if (SUCCEEDED(object_.As(&inPlace))) inPlace->InPlaceDeactivate();
        object_->Close(OLECLOSE_NOSAVE);
        object_->SetClientSite(nullptr);
        object_.Reset();
    }
    if (site_) site_->Detach();
    site_.Reset();
    // Every member is back to its default, so CloseOle can run again and CreateBrowser can start
    // over.
    hwnd_ = nullptr;
}

bool CKelWebBrowser::Navigate(const std::string& url, DWORD flags, const std::string& target,
                              const std::string& postData, const std::string& headers)
{
    // A browser that is closed or was never created refuses.
    if (!browser_) return false;
    const CKelBstr address(url);
    CKelVariantArg flagArg, targetArg, postArg, headerArg;
    // Flags always go as a 4-byte integer; the other three arguments stay empty variants when
    // their strings are empty.
    V_VT(&flagArg.value) = VT_I4;
    V_I4(&flagArg.value) = static_cast<LONG>(flags);
    SetText(targetArg.value, target);
    SetBytes(postArg.value, postData);
    SetText(headerArg.value, headers);
    // Events fired from inside may close and delete this object: the control
    // stays alive until its call returns, and nothing of this is touched after.
    const ComPtr<IWebBrowser2> browser = browser_;
    return SUCCEEDED(browser->Navigate(address.Get(), &flagArg.value, &targetArg.value, &postArg.value,
                                       &headerArg.value));
}

template <class Interface>
ComPtr<Interface> CKelWebBrowser::Body() const
{
    ComPtr<Interface> wanted;
    if (!browser_) return wanted;
    // Without an HTML engine the browser has no document: S_FALSE and null.
    ComPtr<IDispatch> dispatch;
    if (browser_->get_Document(&dispatch) != S_OK || !dispatch) return wanted;
    ComPtr<IHTMLDocument2> document;
    if (FAILED(dispatch.As(&document)) || !document) return wanted;
    ComPtr<IHTMLElement> body;
    if (document->get_body(&body) != S_OK || !body) return wanted;
    // A body that does not offer the interface leaves wanted null.
    body.As(&wanted);
    return wanted;
}

bool CKelWebBrowser::SetBodyScroll(const wchar_t* value)
{
    const ComPtr<IHTMLBodyElement> body = Body<IHTMLBodyElement>();
    if (!body || !value) return false;
    // A copy is made as a BSTR for put_scroll and freed whether or not the call succeeds.
    const BSTR text = SysAllocString(value);
    const bool done = text && SUCCEEDED(body->put_scroll(text));
    SysFreeString(text);
    return done;
}

SIZE CKelWebBrowser::GetDocumentSize()
{
    SIZE size{};
    const ComPtr<IHTMLElement2> body = Body<IHTMLElement2>();
    if (!body) return size;
    long width = 0;
    long height = 0;
    // Negative values read as 0, and a failed read keeps 0; for example, a scrollHeight of -5
    // gives cy 0.
    if (SUCCEEDED(body->get_scrollWidth(&width))) size.cx = width > 0 ? width : 0;
    if (SUCCEEDED(body->get_scrollHeight(&height))) size.cy = height > 0 ? height : 0;
    return size;
}

bool CKelWebBrowser::SetScrollTop(int top)
{
    const ComPtr<IHTMLElement2> body = Body<IHTMLElement2>();
    return body && SUCCEEDED(body->put_scrollTop(top));
}

bool CKelWebBrowser::SetScrollLeft(int left)
{
    const ComPtr<IHTMLElement2> body = Body<IHTMLElement2>();
    return body && SUCCEEDED(body->put_scrollLeft(left));
}
