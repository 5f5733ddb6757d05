/*
 * Element whose single method returns the SoundSystem address.
 */
#pragma once
#include "action/ActionElement.h"

// Script face of SoundSystem.
class ContainerSoundSystem : public ActionElementT<ContainerSoundSystem> {
public:
    ContainerSoundSystem();

    long GetSoundSystem(CKelVariant* args, CKelVariant* result);
};
