#include "containers/ContainerXmlUISystem.h"

#include "containers/ContainerSupport.h"
#include "ui/XmlUISystem.h"

ContainerXmlUISystem::ContainerXmlUISystem()
{
    RegisterOwn("GetXmlUISystem", &ContainerXmlUISystem::GetXmlUISystem);
}

long ContainerXmlUISystem::GetXmlUISystem(CKelVariant*, CKelVariant* result)
{
    return ReturnSystem(XmlUISystem::Instance(), result);
}
