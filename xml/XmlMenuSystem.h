#pragma once
#include "action/KelSingleton.h"

// Menu definitions by name.
class XmlMenuSystem : public CKelSingletonEx<XmlMenuSystem> {
public:
    virtual ~XmlMenuSystem() = default;
};
