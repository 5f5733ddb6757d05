#pragma once
#include "action/ActionElement.h"

// Script face of XmlImageSystem.
class ContainerXmlImageSystem : public ActionElementT<ContainerXmlImageSystem> {
public:
    ContainerXmlImageSystem();

    long GetXmlImageSystem(CKelVariant* args, CKelVariant* result);
};
