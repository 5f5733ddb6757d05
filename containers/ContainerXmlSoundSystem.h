#pragma once
#include "action/ActionElement.h"

// Script face of XmlSoundSystem.
class ContainerXmlSoundSystem : public ActionElementT<ContainerXmlSoundSystem> {
public:
    ContainerXmlSoundSystem();

    long GetXmlSoundSystem(CKelVariant* args, CKelVariant* result);
};
