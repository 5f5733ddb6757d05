#pragma once
#include "action/KelSingleton.h"

#include <windows.h>

struct IDirectDraw;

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
    SIZE GetNormalSize() const { return {normalCx_, normalCy_}; }
    const DEVMODEA& GetStartMode() const { return startMode_; }

private:
    int fullX_ = 0;
    int fullY_ = 0;
    int fullCx_ = 800;
    int fullCy_ = 600;
    int windowCx_ = 0;
    int windowCy_ = 0;
    int normalCx_;
    int normalCy_;
    HWND window_ = nullptr;
    RECT rect_{};
    int flag_ = 0;
    DEVMODEA startMode_{};
    IDirectDraw* directDraw_ = nullptr;
};
