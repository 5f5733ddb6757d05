#pragma once
#include "action/ActionElement.h"

// Script face of XmlSoundSystem. The argument itself is the sound name.
class ContainerXmlSoundSystem : public ActionElementT<ContainerXmlSoundSystem> {
public:
    ContainerXmlSoundSystem();

    long PlaySound(CKelVariant* args, CKelVariant* result);
    long GetXmlSoundSystem(CKelVariant* args, CKelVariant* result);
    // The result itself: pointer to the XmlSoundInfo, or null.
    long FindSoundInfo(CKelVariant* args, CKelVariant* result);
    // The result itself: the full path (the name for an unknown sound).
    long FindSoundFile(CKelVariant* args, CKelVariant* result);
};
