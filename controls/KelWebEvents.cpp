/*
 * Turns the browser's DWebBrowserEvents2 calls into CKelWebEvent records for an IKelWebEvents
 * handler. Invoke picks six DISPIDs and reads their arguments through Argument, Value and Wide.
 * URLs are narrowed to the ANSI code page while titles stay wide. Invoke calls the handler once,
 * then writes any cancel answer back into the browser's flag. IsTop compares a frame's COM
 * identity with the top browser's to mark the top-level DocumentComplete. After Detach, events are
 * answered without reaching the handler and IsTop returns false.
 */
#include "controls/KelWebEvents.h"

#include <exdisp.h>
#include <exdispid.h>
#include <wrl/client.h>

namespace {

// Arguments arrive last first: the event's argument n of count.
const VARIANT* Argument(const DISPPARAMS* params, UINT n, UINT count)
{
    // Returns null unless the call carries exactly count arguments, so an event with another
    // argument list reads as absent rather than from the wrong slot. rgvarg holds them in reverse:
    // for BeforeNavigate2 (count 7) the URL, n = 1, sits at rgvarg[5], and Cancel, n = 6, sits at
    // rgvarg[0].
    if (!params || !params->rgvarg || params->cArgs != count || n >= count) return nullptr;
    return &params->rgvarg[count - 1 - n];
}

// A variant passed by reference is followed to its value.
const VARIANT* Value(const VARIANT* value)
{
    // Follows one level of VT_BYREF|VT_VARIANT; any other type, and null, comes back as given.
    if (value && V_VT(value) == (VT_BYREF | VT_VARIANT)) return V_VARIANTREF(value);
    return value;
}

std::wstring Wide(const VARIANT* value)
{
    value = Value(value);
    if (!value) return {};
    // Accepts a BSTR held directly or by reference; every other type gives an empty string.
    const BSTR text = V_VT(value) == VT_BSTR ? V_BSTR(value)
                      : V_VT(value) == (VT_BYREF | VT_BSTR) && V_BSTRREF(value) ? *V_BSTRREF(value)
                                                                               : nullptr;
    // The length comes from SysStringLen rather than the first null character, so embedded nulls
    // are kept.
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

std::string Narrow(const std::wstring& text)
{
    if (text.empty()) return {};
    // The first call only measures the result in bytes; if it returns 0 the string stays empty and
    // the second call is skipped.
    const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string narrow(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size, nullptr,
                            nullptr);
    }
    return narrow;
}

// The browser's cancel flag: a VARIANT_BOOL by reference, null when absent.
VARIANT_BOOL* CancelFlag(const VARIANT* value)
{
    // Only a by-reference VT_BOOL counts; a cancel argument passed any other way leaves the event
    // non-cancellable.
    if (!value || V_VT(value) != (VT_BYREF | VT_BOOL)) return nullptr;
    return V_BOOLREF(value);
}

} // namespace

CKelWebEventSink::CKelWebEventSink(IKelWebEvents* handler, IUnknown* top) : handler_(handler), top_(top) {}

void CKelWebEventSink::Detach()
{
    // Invoke checks handler_ first, so from here on every event returns S_OK untouched; clearing
    // top_ makes IsTop answer false.
    handler_ = nullptr;
    top_ = nullptr;
}

HRESULT CKelWebEventSink::QueryInterface(REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    // The event interface's identifier is answered alongside IUnknown and IDispatch; all three
    // return the same IDispatch pointer.
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != DIID_DWebBrowserEvents2) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

ULONG CKelWebEventSink::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG CKelWebEventSink::Release()
{
    const LONG left = InterlockedDecrement(&references_);
    // The destructor is private, so the last Release is the only way the sink is freed.
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT CKelWebEventSink::GetTypeInfoCount(UINT* count)
{
    // Zero type infos means callers must dispatch by DISPID; GetTypeInfo and GetIDsOfNames offer
    // nothing either.
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT CKelWebEventSink::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT CKelWebEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

bool CKelWebEventSink::IsTop(const VARIANT* dispatch) const
{
    dispatch = Value(dispatch);
    if (!dispatch || !top_ || V_VT(dispatch) != VT_DISPATCH || !V_DISPATCH(dispatch)) return false;
    // COM identity: the IUnknown of both.
    Microsoft::WRL::ComPtr<IUnknown> identity;
    // Pointers to different interfaces of one object may differ, so both sides are reduced to
    // IUnknown before comparing. A failed query on either side reads as not top.
    if (FAILED(V_DISPATCH(dispatch)->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.GetAddressOf())))) {
        return false;
    }
    Microsoft::WRL::ComPtr<IUnknown> top;
    if (FAILED(top_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(top.GetAddressOf())))) return false;
    return identity.Get() == top.Get();
}

HRESULT CKelWebEventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                 UINT*)
{
    // Cleared before anything else, so callers never see an uninitialised VARIANT, even for
    // ignored events.
    if (result) VariantInit(result);
    if (!handler_) return S_OK;
    CKelWebEvent event;
    event.id = id;
    VARIANT_BOOL* cancel = nullptr;
    switch (id) {
    case DISPID_BEFORENAVIGATE2:
        // (pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel)
        event.url = Narrow(Wide(Argument(params, 1, 7)));
        cancel = CancelFlag(Argument(params, 6, 7));
        break;
    case DISPID_NAVIGATECOMPLETE2:
        event.url = Narrow(Wide(Argument(params, 1, 2)));
        break;
    case DISPID_DOCUMENTCOMPLETE:
        event.url = Narrow(Wide(Argument(params, 1, 2)));
        // Only DocumentComplete sets topLevel; frames inside a page fire it too, each with its own
        // pDisp.
        event.topLevel = IsTop(Argument(params, 0, 2));
        break;
    case DISPID_WINDOWCLOSING:
        // (IsChildWindow, Cancel)
        cancel = CancelFlag(Argument(params, 1, 2));
        break;
    case DISPID_TITLECHANGE:
        event.title = Wide(Argument(params, 0, 1));
        break;
    // NewWindow2 supplies only the cancel flag here; ppDisp is not read, so the record carries no
    // URL.
    case DISPID_NEWWINDOW2:
        // (ppDisp, Cancel)
        cancel = CancelFlag(Argument(params, 1, 2));
        break;
    default:
        return S_OK;
    }
    event.cancellable = cancel != nullptr;
    // The handler starts from the browser's current answer, so leaving event.cancel alone keeps
    // it.
    if (cancel) event.cancel = *cancel != VARIANT_FALSE;
    // The handler may close the browser: this sink and the browser stay
    // alive until the event has returned.
    const Microsoft::WRL::ComPtr<IDispatch> self(this);
    const Microsoft::WRL::ComPtr<IUnknown> browser(top_);
    handler_->OnWebEvent(event);
    // Written back only when the event had a flag, and always as VARIANT_TRUE or VARIANT_FALSE.
    if (cancel) *cancel = event.cancel ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}
