#include "xml/XmlImageSystem.h"

int XmlImageSystem::AddImageInfo(const CKelPtr<XmlImageInfo>& info)
{
    if (!info || info->GetName().empty()) return 0;
    images_.Put(info->GetName(), info);
    return 1;
}

XmlImageInfo* XmlImageSystem::FindImageInfo(const char* name) const
{
    return name ? images_.FindRaw(name) : nullptr;
}

std::string XmlImageSystem::FindImageFile(const char* name) const
{
    if (!name) return {};
    const XmlImageInfo* info = images_.FindRaw(name);
    return info ? info->GetFullPath() : std::string(name);
}
