#include "containers/ContainerXmlUISystem.h"

#include "containers/ContainerSupport.h"
#include "action/ActionCommander.h"
#include "action/ActionCustomObjectCreator.h"
#include "ui/XmlUIFactory.h"
#include "ui/XmlUISystem.h"

ContainerXmlUISystem::ContainerXmlUISystem()
{
    RegisterOwn("GetXmlUISystem", &ContainerXmlUISystem::GetXmlUISystem);
    RegisterOwn("Initialize", &ContainerXmlUISystem::Initialize);
}

long ContainerXmlUISystem::GetXmlUISystem(CKelVariant*, CKelVariant* result)
{
    return ReturnSystem(XmlUISystem::Instance(), result);
}

long ContainerXmlUISystem::Initialize(CKelVariant*, CKelVariant*)
{
    XmlUISystem::Instance()->SetCommander(&ActionCommander::Instance());
    XmlUIFactory::Instance()->SetCustomCreator(&ActionCustomObjectCreator::Instance());
    return S_OK;
}
