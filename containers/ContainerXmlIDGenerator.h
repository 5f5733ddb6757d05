#pragma once
#include "action/ActionElement.h"

// Script face of XmlIDGenerator. Ids travel in the pointer kind ("id") and
// are read back as integers, so a created id can be passed straight to
// "FindName".
class ContainerXmlIDGenerator : public ActionElementT<ContainerXmlIDGenerator> {
public:
    ContainerXmlIDGenerator();

    long GetXmlIDGenerator(CKelVariant* args, CKelVariant* result);
    long CreateID(CKelVariant* args, CKelVariant* result);
    long FindID(CKelVariant* args, CKelVariant* result);
    long FindName(CKelVariant* args, CKelVariant* result);
};
