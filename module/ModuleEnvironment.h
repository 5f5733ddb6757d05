#pragma once
#include "action/KelSingleton.h"

#include <windows.h>

// Process-level services of the module: the screen system, the file cache
// (its avatar server read from the configuration), the socket library, GDI+
// and the resource caches. Brought up by the application object and torn down
// in reverse.
class ModuleEnvironment : public CKelSingletonEx<ModuleEnvironment> {
public:
    ModuleEnvironment() = default;
    virtual ~ModuleEnvironment();
    ModuleEnvironment(const ModuleEnvironment&) = delete;
    ModuleEnvironment& operator=(const ModuleEnvironment&) = delete;

    // Always 1; a GDI+ start-up failure leaves images unavailable.
    BOOL Init(HWND window);

    // Whether this module has GDI+ running.
    static bool IsGdiplusRunning();

private:
    bool initialised_ = false;
    bool socketsStarted_ = false;
};
