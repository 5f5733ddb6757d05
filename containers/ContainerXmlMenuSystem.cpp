#include "containers/ContainerXmlMenuSystem.h"

#include "containers/ContainerSupport.h"
#include "xml/XmlMenuSystem.h"

ContainerXmlMenuSystem::ContainerXmlMenuSystem()
{
    RegisterOwn("GetXmlMenuSystem", &ContainerXmlMenuSystem::GetXmlMenuSystem);
}

long ContainerXmlMenuSystem::GetXmlMenuSystem(CKelVariant*, CKelVariant* result)
{
    return ReturnSystem(XmlMenuSystem::Instance(), result);
}
