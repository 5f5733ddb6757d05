#include "containers/ContainerXmlConfigSystem.h"

#include "containers/ContainerSupport.h"
#include "xml/XmlConfigSystem.h"

ContainerXmlConfigSystem::ContainerXmlConfigSystem()
{
    RegisterOwn("GetXmlConfigSystem", &ContainerXmlConfigSystem::GetXmlConfigSystem);
}

long ContainerXmlConfigSystem::GetXmlConfigSystem(CKelVariant*, CKelVariant* result)
{
    return ReturnSystem(XmlConfigSystem::Instance(), result);
}
