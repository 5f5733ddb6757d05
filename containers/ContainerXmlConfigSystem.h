#pragma once
#include "action/ActionElement.h"

// Script face of XmlConfigSystem.
class ContainerXmlConfigSystem : public ActionElementT<ContainerXmlConfigSystem> {
public:
    ContainerXmlConfigSystem();

    long GetXmlConfigSystem(CKelVariant* args, CKelVariant* result);
};
