#pragma once
#include "xml/XmlObjectPool.h"

#include <windows.h>

#include <string>

// Effect flags of a SOUND definition.
enum : DWORD {
    SOUND_EFFECT_FADEIN = 0x01,
    SOUND_EFFECT_FADEOUT = 0x02,
    SOUND_EFFECT_VIBRATION = 0x04,
    SOUND_EFFECT_SPEEDX2 = 0x08,
    SOUND_EFFECT_SPEEDX3 = 0x10,
    SOUND_EFFECT_SPEEDX4 = 0x20,
};

// One SOUND definition. Volume, delay and effects are read by the host only.
class XmlSoundInfo : public XmlPooled {
public:
    XmlSoundInfo() = default;
    virtual ~XmlSoundInfo() = default;

    // The words of an "effect" text joined by '|', in any letter case; unknown
    // words are ignored, null gives 0.
    static DWORD ParseEffect(const char* text);

    // The chosen resource folder followed by the file, read at call time.
    std::string GetFullPath() const;

    const std::string& GetName() const { return name_; }
    const std::string& GetFile() const { return file_; }
    int GetSpecificPath() const { return specificPath_; }
    DWORD GetEffect() const { return effect_; }
    int GetVolume() const { return volume_; }
    int GetDelayTime() const { return delayTime_; }

    void SetName(std::string name) { name_ = std::move(name); }
    void SetFile(std::string file) { file_ = std::move(file); }
    void SetSpecificPath(int specific) { specificPath_ = specific; }
    void SetEffect(DWORD effect) { effect_ = effect; }
    void SetVolume(int volume) { volume_ = volume; }
    void SetDelayTime(int delay) { delayTime_ = delay; }

private:
    std::string name_;
    std::string file_;
    int specificPath_ = 0;
    DWORD effect_ = 0;
    int volume_ = 0;
    int delayTime_ = 0;
};
