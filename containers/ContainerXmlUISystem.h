#pragma once
#include "action/ActionElement.h"

// Script face of XmlUISystem.
class ContainerXmlUISystem : public ActionElementT<ContainerXmlUISystem> {
public:
    ContainerXmlUISystem();

    long GetXmlUISystem(CKelVariant* args, CKelVariant* result);
    // Wires the action framework's commander and custom window creator into
    // the UI system and factory.
    long Initialize(CKelVariant* args, CKelVariant* result);
};
