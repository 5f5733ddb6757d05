/*
 * Serves the one window.external object pages see. Get creates it once and hands out counted
 * references, every name lookup fails, and every Invoke succeeds with an empty result.
 */
#include "controls/KelWebExternal.h"

IDispatch* CKelDispatchImp::Get()
{
    // Never destroyed: a page may release its reference after the module's
    // statics are gone.
    static CKelDispatchImp* const instance = new CKelDispatchImp();
    // Each call adds a reference, the first included, so every caller owns one to release.
    instance->AddRef();
    return instance;
}

HRESULT CKelDispatchImp::QueryInterface(REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    // IUnknown as well: COM requires every object to answer it.
    if (iid != IID_IDispatch && iid != IID_IUnknown) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

ULONG CKelDispatchImp::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG CKelDispatchImp::Release()
{
    const LONG left = InterlockedDecrement(&references_);
    // The object is never deleted; the returned count only stops at zero.
    return static_cast<ULONG>(left > 0 ? left : 0);
}

HRESULT CKelDispatchImp::GetTypeInfoCount(UINT* count)
{
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT CKelDispatchImp::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT CKelDispatchImp::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids)
{
    if (ids) {
        // Each requested slot is set to DISPID_UNKNOWN, so a caller that ignores the error holds
        // no usable id.
        for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    }
    return DISP_E_UNKNOWNNAME;
}

HRESULT CKelDispatchImp::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*)
{
    if (result) VariantInit(result);
    return S_OK;
}
