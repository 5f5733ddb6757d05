#pragma once
#include "action/ActionElement.h"

// Script face of XmlStringTSystem.
class ContainerXmlStringTSystem : public ActionElementT<ContainerXmlStringTSystem> {
public:
    ContainerXmlStringTSystem();

    long GetXmlStringTSystem(CKelVariant* args, CKelVariant* result);
};
