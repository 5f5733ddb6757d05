#pragma once
#include "action/ActionElement.h"

// Script face of XmlStringTSystem.
class ContainerXmlStringTSystem : public ActionElementT<ContainerXmlStringTSystem> {
public:
    ContainerXmlStringTSystem();

    long GetXmlStringTSystem(CKelVariant* args, CKelVariant* result);
    // The argument itself is the id; the result itself receives the text.
    long FindString(CKelVariant* args, CKelVariant* result);
};
