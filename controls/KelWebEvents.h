#pragma once
#include "controls/KelWebBrowser.h"

#include <windows.h>
#include <oaidl.h>

// The browser's DWebBrowserEvents2 sink: the six events the web client
// handles become CKelWebEvent records for its handler; a cancel answer goes
// back into the browser's 16-bit flag as VARIANT_TRUE or VARIANT_FALSE, so a
// handler only ever writes a whole BOOL of its own.
class CKelWebEventSink final : public IDispatch {
public:
    // top: the browser whose DocumentComplete is the top-level one (its
    // identity is compared, no reference is held). One reference, the caller's.
    CKelWebEventSink(IKelWebEvents* handler, IUnknown* top);
    CKelWebEventSink(const CKelWebEventSink&) = delete;
    CKelWebEventSink& operator=(const CKelWebEventSink&) = delete;

    // No more events reach the handler.
    void Detach();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

private:
    ~CKelWebEventSink() = default;

    bool IsTop(const VARIANT* dispatch) const;

    LONG references_ = 1;
    IKelWebEvents* handler_;
    IUnknown* top_;
};
