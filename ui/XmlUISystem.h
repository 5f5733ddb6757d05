#pragma once
#include "action/KelSingleton.h"

// Keeps window descriptors and live windows by name.
class XmlUISystem : public CKelSingletonEx<XmlUISystem> {
public:
    virtual ~XmlUISystem() = default;
};
