#pragma once
#include "action/KelSingleton.h"

// String tables by key.
class XmlStringTSystem : public CKelSingletonEx<XmlStringTSystem> {
public:
    virtual ~XmlStringTSystem() = default;
};
