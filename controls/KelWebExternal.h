#pragma once
#include <windows.h>
#include <oaidl.h>

// The page's window.external: one object for the process, made on first
// request and never freed (pages may hold it past any window). It offers pages
// no members; it only counts the references handed out.
class CKelDispatchImp final : public IDispatch {
public:
    // The instance, with a reference added for the caller.
    static IDispatch* Get();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

private:
    CKelDispatchImp() = default;

    LONG references_ = 0;
};
