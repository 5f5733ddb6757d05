/*
 * Element whose single method returns the FileCacheSystem address to callers.
 */
#pragma once
#include "action/ActionElement.h"

// Script face of FileCacheSystem.
class ContainerFileCacheSystem : public ActionElementT<ContainerFileCacheSystem> {
public:
    ContainerFileCacheSystem();

    long GetFileCacheSystem(CKelVariant* args, CKelVariant* result);
};
