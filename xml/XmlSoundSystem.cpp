/*
 * A thin front over a named registry of sound definitions: adding, raw lookup and file lookup all
 * go to it, and a null name finds nothing.
 */
#include "xml/XmlSoundSystem.h"

int XmlSoundSystem::AddSoundInfo(const CKelPtr<XmlSoundInfo>& info)
{
    return sounds_.AddNamed(info);
}

XmlSoundInfo* XmlSoundSystem::FindSoundInfo(const char* name) const
{
    return name ? sounds_.FindRaw(name) : nullptr;
}

std::string XmlSoundSystem::FindSoundFile(const char* name) const
{
    return sounds_.FindFile(name);
}
