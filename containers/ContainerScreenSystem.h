#pragma once
#include "action/ActionElement.h"
#include "services/ScreenSystem.h"

#include <windows.h>

// Script face of ScreenSystem, and the switch of the module's main window
// between normal and full-screen presentation: the game module is asked to
// change the display mode and the registry module remembers the choice.
class ContainerScreenSystem : public ActionElementT<ContainerScreenSystem> {
public:
    ContainerScreenSystem();

    long GetScreenSystem(CKelVariant* args, CKelVariant* result);
    long IsFullWindow(CKelVariant* args, CKelVariant* result);
    long RestoreWindow(CKelVariant* args, CKelVariant* result);
    long MinimizeWindow(CKelVariant* args, CKelVariant* result);
    long FullWindow(CKelVariant* args, CKelVariant* result);
    long NormalWindow(CKelVariant* args, CKelVariant* result);

private:
    _st_SCREENMODEINFO mode_;
    RECT savedRect_{};
    int fullWindow_ = 0;
};
