#pragma once
#include "action/KelSingleton.h"

// Sound definitions by name.
class XmlSoundSystem : public CKelSingletonEx<XmlSoundSystem> {
public:
    virtual ~XmlSoundSystem() = default;
};
