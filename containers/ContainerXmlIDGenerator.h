#pragma once
#include "action/ActionElement.h"

// Script face of XmlIDGenerator.
class ContainerXmlIDGenerator : public ActionElementT<ContainerXmlIDGenerator> {
public:
    ContainerXmlIDGenerator();

    long GetXmlIDGenerator(CKelVariant* args, CKelVariant* result);
};
