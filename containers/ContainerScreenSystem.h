#pragma once
#include "action/ActionElement.h"

// Script face of ScreenSystem.
class ContainerScreenSystem : public ActionElementT<ContainerScreenSystem> {
public:
    ContainerScreenSystem();

    long GetScreenSystem(CKelVariant* args, CKelVariant* result);
};
