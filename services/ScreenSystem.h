#pragma once
#include "action/KelSingleton.h"

#include <windows.h>

struct IDirectDraw;

// The screen quantities kept both by the screen system and by its script
// element: the full-screen origin, display size and window size, and the
// display size at construction.
struct _st_SCREENMODEINFO {
    int fullX = 0;
    int fullY = 0;
    int fullCx = 800;
    int fullCy = 600;
    int windowCx = 0;
    int windowCy = 0;
    int normalCx = GetSystemMetrics(SM_CXSCREEN);
    int normalCy = GetSystemMetrics(SM_CYSCREEN);
};

// The screen system: the display settings the process started with and, once
// a window is attached, a DirectDraw object for it. The module environment
// attaches no window, so within this module no DirectDraw object is made.
class ScreenSystem : public CKelSingletonEx<ScreenSystem> {
public:
    ScreenSystem();
    virtual ~ScreenSystem();
    ScreenSystem(const ScreenSystem&) = delete;
    ScreenSystem& operator=(const ScreenSystem&) = delete;

    // A null or dead window changes nothing. Otherwise the window is stored and
    // then the given DirectDraw object (a reference taken) or, without one, a
    // new one; the object held before is released. TRUE when both a window and
    // a DirectDraw object are held.
    BOOL Attach(HWND window, IDirectDraw* directDraw);

    HWND GetWindow() const { return window_; }
    IDirectDraw* GetDirectDraw() const { return directDraw_; }
    SIZE GetNormalSize() const { return {mode_.normalCx, mode_.normalCy}; }
    const DEVMODEA& GetStartMode() const { return startMode_; }

private:
    _st_SCREENMODEINFO mode_;
    HWND window_ = nullptr;
    RECT rect_{};
    int flag_ = 0;
    DEVMODEA startMode_{};
    IDirectDraw* directDraw_ = nullptr;
};
