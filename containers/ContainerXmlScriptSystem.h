#pragma once
#include "action/ActionElement.h"

// Script face of XmlScriptSystem.
class ContainerXmlScriptSystem : public ActionElementT<ContainerXmlScriptSystem> {
public:
    ContainerXmlScriptSystem();

    long GetXmlScriptSystem(CKelVariant* args, CKelVariant* result);
    // Wires the UI system up ("ContainerXmlUISystem"."Initialize"), then loads
    // "config_xml" with the folders "common_path" and "specific_path".
    long Initialize(CKelVariant* args, CKelVariant* result);
};
