#pragma once
#include "action/ActionElement.h"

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
    int fullX_ = 0;
    int fullY_ = 0;
    int fullCx_ = 800;
    int fullCy_ = 600;
    int windowCx_ = 0;
    int windowCy_ = 0;
    int normalCx_;
    int normalCy_;
    RECT savedRect_{};
    int fullWindow_ = 0;
};
