#pragma once
#include <windows.h>

// CKelObject: the root of objects created by class name at run time (the
// application object, windows made from descriptors). CKelRuntimeClass names a
// class and knows how to make one.

class CKelObject {
public:
    virtual ~CKelObject() = default;
};

struct CKelRuntimeClass {
    const char* name;
    CKelObject* (*create)();

    CKelObject* CreateObject() const { return create ? create() : nullptr; }
};

// Declares the run-time class of a default-constructible CKelObject type.
#define KEL_RUNTIME_CLASS(T) \
    (CKelRuntimeClass{#T, []() -> CKelObject* { return new T(); }})

// What the plug-in framework needs to know of a window object: its handle. The
// window-object layer's window class derives from this.
class CKelWindowBase : public CKelObject {
public:
    HWND GetSafeHwnd() const { return hwnd_; }

protected:
    HWND hwnd_ = nullptr;
};
