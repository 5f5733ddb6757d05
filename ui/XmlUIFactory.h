#pragma once
#include "action/KelSingleton.h"

// Makes window descriptors per control type.
class XmlUIFactory : public CKelSingletonEx<XmlUIFactory> {
public:
    virtual ~XmlUIFactory() = default;
};
