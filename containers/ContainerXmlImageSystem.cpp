#include "containers/ContainerXmlImageSystem.h"

#include "containers/ContainerSupport.h"
#include "xml/XmlImageSystem.h"

ContainerXmlImageSystem::ContainerXmlImageSystem()
{
    RegisterOwn("GetXmlImageSystem", &ContainerXmlImageSystem::GetXmlImageSystem);
}

long ContainerXmlImageSystem::GetXmlImageSystem(CKelVariant*, CKelVariant* result)
{
    return ReturnSystem(XmlImageSystem::Instance(), result);
}
