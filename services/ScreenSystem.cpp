#include "services/ScreenSystem.h"

#include <ddraw.h>

namespace {

// DirectDraw is loaded on first need: nothing in the module links it, and the
// library stays loaded for the objects it made.
HRESULT CreateDirectDraw(IDirectDraw** directDraw)
{
    using Create = HRESULT(WINAPI*)(GUID*, IDirectDraw**, IUnknown*);
    HMODULE library = LoadLibraryA("ddraw.dll");
    if (!library) return E_FAIL;
    auto create = reinterpret_cast<Create>(reinterpret_cast<void*>(GetProcAddress(library, "DirectDrawCreate")));
    return create ? create(nullptr, directDraw, nullptr) : E_FAIL;
}

} // namespace

ScreenSystem::ScreenSystem()
{
    startMode_.dmSize = sizeof startMode_;
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &startMode_);
}

ScreenSystem::~ScreenSystem()
{
    if (directDraw_) directDraw_->Release();
}

BOOL ScreenSystem::Attach(HWND window, IDirectDraw* directDraw)
{
    if (window && IsWindow(window)) {
        window_ = window;
        IDirectDraw* held = directDraw;
        if (held)
            held->AddRef();
        else if (FAILED(CreateDirectDraw(&held)))
            held = nullptr;
        if (held) {
            if (directDraw_) directDraw_->Release();
            directDraw_ = held;
        }
    }
    return window_ && directDraw_ ? TRUE : FALSE;
}
