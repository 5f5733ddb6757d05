#pragma once
#include "action/ActionElement.h"

// Script face of XmlConfigSystem.
class ContainerXmlConfigSystem : public ActionElementT<ContainerXmlConfigSystem> {
public:
    ContainerXmlConfigSystem();

    long GetXmlConfigSystem(CKelVariant* args, CKelVariant* result);
    // The argument's child names are the requested keys; the result gets a
    // child of the same name per key holding the value text.
    long GetConfigInfo(CKelVariant* args, CKelVariant* result);
};
