#include "xml/XmlSoundSystem.h"

int XmlSoundSystem::AddSoundInfo(const CKelPtr<XmlSoundInfo>& info)
{
    if (!info || info->GetName().empty()) return 0;
    sounds_.Put(info->GetName(), info);
    return 1;
}

XmlSoundInfo* XmlSoundSystem::FindSoundInfo(const char* name) const
{
    return name ? sounds_.FindRaw(name) : nullptr;
}

std::string XmlSoundSystem::FindSoundFile(const char* name) const
{
    if (!name) return {};
    const XmlSoundInfo* info = sounds_.FindRaw(name);
    return info ? info->GetFullPath() : std::string(name);
}
