/*
 * Exposes XmlImageSystem to scripts. The argument variant's own string is the image name, and each
 * answer goes straight into the result variant rather than into a named child. Both lookups return
 * S_OK whatever they find.
 */
#include "containers/ContainerXmlImageSystem.h"

#include "containers/ContainerSupport.h"
#include "xml/XmlImageSystem.h"

ContainerXmlImageSystem::ContainerXmlImageSystem()
{
    RegisterOwn("GetXmlImageSystem", &ContainerXmlImageSystem::GetXmlImageSystem);
    RegisterOwn("FindImageInfo", &ContainerXmlImageSystem::FindImageInfo);
    RegisterOwn("FindImageFile", &ContainerXmlImageSystem::FindImageFile);
}

long ContainerXmlImageSystem::GetXmlImageSystem(CKelVariant*, CKelVariant* result)
{
    return ReturnSystem(XmlImageSystem::Instance(), result);
}

long ContainerXmlImageSystem::FindImageInfo(CKelVariant* args, CKelVariant* result)
{
    CKelVariant scratch;
    const XmlImageInfo* info = XmlImageSystem::Instance()->FindImageInfo(ArgsOf(args, scratch).AsString());
    // Only the pointer is handed over; the info itself stays with the image system.
    if (result) result->SetPointer(info);
    return S_OK;
}

long ContainerXmlImageSystem::FindImageFile(CKelVariant* args, CKelVariant* result)
{
    CKelVariant scratch;
    const std::string path = XmlImageSystem::Instance()->FindImageFile(ArgsOf(args, scratch).AsString());
    if (result) result->SetString(path.c_str());
    return S_OK;
}
