/*
 * Implements the host site as one object. QueryInterface answers the client-site, in-place-site
 * and frame interfaces from this, and IDocHostUIHandler from the handler_ member; every AddRef and
 * Release lands on references_. GetWindowContext reports the host window and the area set by
 * SetPosition, falling back to the client area. The handler rereads the settings file on each
 * context-menu request.
 */
#include "controls/KelWebSite.h"

#include "controls/KelWebExternal.h"

#include <utility>

CKelWebSite::CKelWebSite(HWND window, std::string settings) : window_(window), settings_(std::move(settings)) {}

HRESULT CKelWebSite::QueryInterface(REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
        *object = static_cast<IOleClientSite*>(this);
    } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
        *object = static_cast<IOleInPlaceSite*>(this);
    } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
        *object = static_cast<IOleInPlaceFrame*>(this);
    } else if (iid == IID_IDocHostUIHandler) {
        *object = static_cast<IDocHostUIHandler*>(&handler_);
    } else {
        // Failure leaves *object null, as it was cleared above.
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG CKelWebSite::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG CKelWebSite::Release()
{
    const LONG left = InterlockedDecrement(&references_);
    // The UI handler is a member, so the last Release through either face frees both.
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT CKelWebSite::GetMoniker(DWORD, DWORD, IMoniker** moniker)
{
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
}

HRESULT CKelWebSite::GetContainer(IOleContainer** container)
{
    if (container) *container = nullptr;
    return E_NOINTERFACE;
}

HRESULT CKelWebSite::GetWindow(HWND* window)
{
    if (!window) return E_POINTER;
    *window = window_;
    return window_ ? S_OK : E_FAIL;
}

HRESULT CKelWebSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                      LPRECT clip, LPOLEINPLACEFRAMEINFO info)
{
    if (!frame || !document || !position || !clip || !info) return E_POINTER;
    *frame = static_cast<IOleInPlaceFrame*>(this);
    // The frame handed back is this object with a reference of its own for the caller to release;
    // no separate document window is offered.
    AddRef();
    *document = nullptr;
    RECT client{};
    // After Detach the client rectangle stays zero. For an 800×600 client area and no SetPosition,
    // both position and clip come out as {0, 0, 800, 600}.
    if (window_) GetClientRect(window_, &client);
    *position = positioned_ ? position_ : client;
    *clip = client;
    info->fMDIApp = FALSE;
    info->hwndFrame = window_;
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
}

HRESULT CKelWebSite::UiHandler::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*)
{
    char value[128] = {};
    // Read on every request: only the exact value "1" shows the browser's menu. A missing key or
    // file yields the empty default and suppresses the menu.
    GetPrivateProfileStringA("IE", "showcontextmenu", "", value, sizeof value, site_.settings_.c_str());
    // S_FALSE lets the browser show its own menu; S_OK means it was handled.
    return std::string(value) == "1" ? S_FALSE : S_OK;
}

HRESULT CKelWebSite::UiHandler::GetHostInfo(DOCHOSTUIINFO* info)
{
    if (!info) return E_POINTER;
    info->dwFlags = DOCHOSTUIFLAG_NO3DBORDER;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

HRESULT CKelWebSite::UiHandler::GetOptionKeyPath(LPOLESTR* key, DWORD)
{
    if (key) *key = nullptr;
    return E_NOTIMPL;
}

HRESULT CKelWebSite::UiHandler::GetDropTarget(IDropTarget*, IDropTarget** target)
{
    if (target) *target = nullptr;
    return E_NOTIMPL;
}

HRESULT CKelWebSite::UiHandler::GetExternal(IDispatch** external)
{
    if (!external) return E_POINTER;
    *external = CKelDispatchImp::Get();
    return S_OK;
}

HRESULT CKelWebSite::UiHandler::TranslateUrl(DWORD, LPWSTR, LPWSTR* out)
{
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

HRESULT CKelWebSite::UiHandler::FilterDataObject(IDataObject*, IDataObject** out)
{
    if (out) *out = nullptr;
    return E_NOTIMPL;
}
