#pragma once
#include "action/KelSingleton.h"

// Image definitions by name.
class XmlImageSystem : public CKelSingletonEx<XmlImageSystem> {
public:
    virtual ~XmlImageSystem() = default;
};
