#pragma once
#include "action/KelSingleton.h"

// Plays WAV and Ogg Vorbis sounds through DirectSound.
class SoundSystem : public CKelSingletonEx<SoundSystem> {
public:
    virtual ~SoundSystem() = default;
};
