#pragma once
#include "xml/XmlLoader.h"

// SOUND_INFO: SOUND definitions. A SOUND without volume takes the configured
// VOLUME.value at the time it is read.
class XmlSoundLoader : public XmlLoader {
public:
    int OnElement(const XmlElement& element) override;

private:
    bool reserved_ = false;
    // The configured volume, read at the first SOUND without one and kept
    // until an element of another section (whose loader may change the
    // configuration) comes by.
    bool defaultVolumeRead_ = false;
    int defaultVolume_ = 0;
};
