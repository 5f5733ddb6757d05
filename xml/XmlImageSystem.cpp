/*
 * A thin front over a named registry of image records: it adds records, finds them by name, and
 * resolves a name to its file path.
 */
#include "xml/XmlImageSystem.h"

int XmlImageSystem::AddImageInfo(const CKelPtr<XmlImageInfo>& info)
{
    return images_.AddNamed(info);
}

XmlImageInfo* XmlImageSystem::FindImageInfo(const char* name) const
{
    return name ? images_.FindRaw(name) : nullptr;
}

std::string XmlImageSystem::FindImageFile(const char* name) const
{
    return images_.FindFile(name);
}
