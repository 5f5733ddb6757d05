#pragma once
#include "action/KelSingleton.h"

#include <windows.h>

// Process-level services of the module: the screen system, the file cache, the
// socket library, GDI+ and the resource caches. Brought up by the application
// object and torn down in reverse.
class ModuleEnvironment : public CKelSingletonEx<ModuleEnvironment> {
public:
    ModuleEnvironment() = default;
    virtual ~ModuleEnvironment();
    ModuleEnvironment(const ModuleEnvironment&) = delete;
    ModuleEnvironment& operator=(const ModuleEnvironment&) = delete;

    BOOL Init(HWND window);
};
