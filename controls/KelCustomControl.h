#pragma once
#include "action/KelSingleton.h"

#include <windows.h>

#include <vector>

// An object that holds OLE state (a browser site, a rich edit's objects):
// it is closed while OLE is still up.
class IKelOleHosted {
public:
    virtual void CloseOle() = 0;

protected:
    ~IKelOleHosted() = default;
};

// Prepares the thread that creates the module for hosting OLE controls: COM
// and OLE for the thread, and the rich-edit library. Takes down only what it
// brought up, and only on the thread that brought it up.
class CKelCustomControl : public CKelSingletonEx<CKelCustomControl> {
public:
    CKelCustomControl() = default;
    ~CKelCustomControl();
    CKelCustomControl(const CKelCustomControl&) = delete;
    CKelCustomControl& operator=(const CKelCustomControl&) = delete;

    void Init();
    // False when the thread is in the multi-threaded apartment: OLE controls
    // then fail to create, and everything else works.
    bool IsOleReady() const { return oleReady_; }
    bool IsRichEditReady() const { return richEdit_ != nullptr; }

    void AddHosted(IKelOleHosted* hosted);
    void RemoveHosted(IKelOleHosted* hosted);

private:
    DWORD thread_ = 0;
    bool comInitialised_ = false;
    bool oleReady_ = false;
    HMODULE richEdit_ = nullptr;
    std::vector<IKelOleHosted*> hosted_;
};
