#include "containers/ContainerXmlScriptSystem.h"

#include "containers/ContainerSupport.h"
#include "xml/XmlScriptSystem.h"

ContainerXmlScriptSystem::ContainerXmlScriptSystem()
{
    RegisterOwn("GetXmlScriptSystem", &ContainerXmlScriptSystem::GetXmlScriptSystem);
}

long ContainerXmlScriptSystem::GetXmlScriptSystem(CKelVariant*, CKelVariant* result)
{
    return ReturnSystem(XmlScriptSystem::Instance(), result);
}
