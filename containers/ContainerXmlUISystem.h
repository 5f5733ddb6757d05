#pragma once
#include "action/ActionElement.h"

// Script face of XmlUISystem.
class ContainerXmlUISystem : public ActionElementT<ContainerXmlUISystem> {
public:
    ContainerXmlUISystem();

    long GetXmlUISystem(CKelVariant* args, CKelVariant* result);
};
