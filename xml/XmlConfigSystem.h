#pragma once
#include "action/KelSingleton.h"

// Configuration values by key.
class XmlConfigSystem : public CKelSingletonEx<XmlConfigSystem> {
public:
    virtual ~XmlConfigSystem() = default;
};
