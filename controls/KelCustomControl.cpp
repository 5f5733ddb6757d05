#include "controls/KelCustomControl.h"

#include <objbase.h>
#include <ole2.h>

#include <algorithm>

void CKelCustomControl::Init()
{
    if (thread_) return;
    thread_ = GetCurrentThreadId();
    // S_FALSE (already initialised here) is balanced too; RPC_E_CHANGED_MODE
    // means another apartment owns the thread: leave it alone.
    comInitialised_ = SUCCEEDED(CoInitialize(nullptr));
    oleReady_ = comInitialised_ && SUCCEEDED(OleInitialize(nullptr));
    // Loaded for the process: rich-edit windows may outlive this object.
    richEdit_ = LoadLibraryA("riched20.dll");
}

CKelCustomControl::~CKelCustomControl()
{
    // Closing may remove the object from the list.
    while (!hosted_.empty()) {
        IKelOleHosted* hosted = hosted_.back();
        hosted_.pop_back();
        hosted->CloseOle();
    }
    if (GetCurrentThreadId() != thread_) return;
    if (oleReady_) OleUninitialize();
    if (comInitialised_) CoUninitialize();
}

void CKelCustomControl::AddHosted(IKelOleHosted* hosted)
{
    if (hosted && std::find(hosted_.begin(), hosted_.end(), hosted) == hosted_.end()) hosted_.push_back(hosted);
}

void CKelCustomControl::RemoveHosted(IKelOleHosted* hosted)
{
    hosted_.erase(std::remove(hosted_.begin(), hosted_.end(), hosted), hosted_.end());
}
