#pragma once
#include "action/ActionElement.h"

// Script face of XmlScriptSystem.
class ContainerXmlScriptSystem : public ActionElementT<ContainerXmlScriptSystem> {
public:
    ContainerXmlScriptSystem();

    long GetXmlScriptSystem(CKelVariant* args, CKelVariant* result);
};
