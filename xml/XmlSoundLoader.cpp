#include "xml/XmlSoundLoader.h"

#include "action/KelPtr.h"
#include "xml/XmlConfigSystem.h"
#include "xml/XmlSoundSystem.h"
#include "xml/XmlType.h"

int XmlSoundLoader::OnElement(const XmlElement& element)
{
    if (!element.IsName("SOUND")) return 0;
    const char* name = element.Attribute("name");
    if (!name || !*name) return Refuse(element, "SOUND without name");
    const char* file = element.Attribute("file");
    const char* volume = element.Attribute("volume");
    XmlSoundSystem* sounds = XmlSoundSystem::Instance();
    if (!reserved_) {
        reserved_ = true;
        sounds->Reserve(element.CountSiblings("SOUND"));
    }
    CKelPtr<XmlSoundInfo> info(new XmlSoundInfo());
    info->SetName(name);
    info->SetFile(file ? file : name);
    info->SetSpecificPath(XmlType::ToBool(element.Attribute("specificpath")));
    info->SetEffect(XmlSoundInfo::ParseEffect(element.Attribute("effect")));
    info->SetVolume(volume && *volume
                        ? XmlType::ToInt(volume)
                        : XmlType::ToInt(XmlConfigSystem::Instance()->GetConfigInfo("VOLUME.value").c_str()));
    info->SetDelayTime(XmlType::ToInt(element.Attribute("delaytime")));
    return sounds->AddSoundInfo(info);
}
