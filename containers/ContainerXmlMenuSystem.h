#pragma once
#include "action/ActionElement.h"

// Script face of XmlMenuSystem.
class ContainerXmlMenuSystem : public ActionElementT<ContainerXmlMenuSystem> {
public:
    ContainerXmlMenuSystem();

    long GetXmlMenuSystem(CKelVariant* args, CKelVariant* result);
};
