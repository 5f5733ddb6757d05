/*
 * Builds an XmlSoundInfo from each SOUND element and registers it by name with the sound system.
 * Any other element returns 0 and drops the cached default volume, so the next SOUND without a
 * volume reads the configuration again.
 */
#include "xml/XmlSoundLoader.h"

#include "action/KelPtr.h"
#include "xml/XmlConfigSystem.h"
#include "xml/XmlSoundSystem.h"
#include "xml/XmlType.h"

int XmlSoundLoader::OnElement(const XmlElement& element)
{
    if (!element.IsName("SOUND")) {
        defaultVolumeRead_ = false;
        return 0;
    }
    static constexpr XmlAttributeNames kNames{"name", "file", "volume", "specificpath", "effect", "delaytime"};
    const XmlAttributeValues values(element, kNames);
    const char* name = values[0];
    if (!name || !*name) return Refuse(element, "SOUND without name");
    const char* file = values[1];
    const char* volume = values[2];
    XmlSoundSystem* sounds = XmlSoundSystem::Instance();
    // reserved_ is never reset, so only the first named SOUND this loader sees reserves room.
    if (!reserved_) {
        reserved_ = true;
        // Elements of any name are counted, sparing a name test each: in a
        // section of these alone (the usual file) the count is exact.
        sounds->Reserve(element.CountSiblings(nullptr));
    }
    CKelPtr<XmlSoundInfo> info(new XmlSoundInfo());
    info->SetName(name);
    // Without a file attribute, the name stands for the file.
    info->SetFile(file ? file : name);
    // specificpath accepts "true", "false" (in any letter case) or a number; any nonzero value
    // picks the specific folder.
    info->SetSpecificPath(XmlType::ToBool(values[3]));
    info->SetEffect(XmlSoundInfo::ParseEffect(values[4]));
    if (volume && *volume) {
        info->SetVolume(XmlType::ToInt(volume));
    } else {
        // An empty volume attribute counts as missing, just like an absent one.
        if (!defaultVolumeRead_) {
            defaultVolumeRead_ = true;
            defaultVolume_ = XmlType::ToInt(XmlConfigSystem::Instance()->GetConfigInfo("VOLUME.value").c_str());
        }
        info->SetVolume(defaultVolume_);
    }
    info->SetDelayTime(XmlType::ToInt(values[5]));
    return sounds->AddSoundInfo(info);
}
