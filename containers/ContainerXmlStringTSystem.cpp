/*
 * Exposes the string table singleton to scripts: GetXmlStringTSystem hands out the instance, and
 * FindString looks the argument up as an id and copies the found text into the result when one is
 * given.
 */
#include "containers/ContainerXmlStringTSystem.h"

#include "containers/ContainerSupport.h"
#include "xml/XmlStringTSystem.h"

ContainerXmlStringTSystem::ContainerXmlStringTSystem()
{
    RegisterOwn("GetXmlStringTSystem", &ContainerXmlStringTSystem::GetXmlStringTSystem);
    RegisterOwn("FindString", &ContainerXmlStringTSystem::FindString);
}

long ContainerXmlStringTSystem::GetXmlStringTSystem(CKelVariant*, CKelVariant* result)
{
    return ReturnSystem(XmlStringTSystem::Instance(), result);
}

long ContainerXmlStringTSystem::FindString(CKelVariant* args, CKelVariant* result)
{
    CKelVariant scratch;
    const std::string text = XmlStringTSystem::Instance()->FindString(ArgsOf(args, scratch).AsString());
    if (result) result->SetString(text.c_str());
    return S_OK;
}
