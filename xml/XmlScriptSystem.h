#pragma once
#include "action/KelSingleton.h"

// Loads the resource files from the two resource folders.
class XmlScriptSystem : public CKelSingletonEx<XmlScriptSystem> {
public:
    virtual ~XmlScriptSystem() = default;
};
