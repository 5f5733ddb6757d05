#pragma once
#include "action/KelSingleton.h"

// The screen system: the host main window and its display mode.
class ScreenSystem : public CKelSingletonEx<ScreenSystem> {
public:
    virtual ~ScreenSystem() = default;
};
