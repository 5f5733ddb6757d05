#include "containers/ContainerXmlStringTSystem.h"

#include "containers/ContainerSupport.h"
#include "xml/XmlStringTSystem.h"

ContainerXmlStringTSystem::ContainerXmlStringTSystem()
{
    RegisterOwn("GetXmlStringTSystem", &ContainerXmlStringTSystem::GetXmlStringTSystem);
}

long ContainerXmlStringTSystem::GetXmlStringTSystem(CKelVariant*, CKelVariant* result)
{
    return ReturnSystem(XmlStringTSystem::Instance(), result);
}
