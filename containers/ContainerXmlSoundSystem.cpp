#include "containers/ContainerXmlSoundSystem.h"

#include "containers/ContainerSupport.h"
#include "xml/XmlSoundSystem.h"

ContainerXmlSoundSystem::ContainerXmlSoundSystem()
{
    RegisterOwn("GetXmlSoundSystem", &ContainerXmlSoundSystem::GetXmlSoundSystem);
}

long ContainerXmlSoundSystem::GetXmlSoundSystem(CKelVariant*, CKelVariant* result)
{
    return ReturnSystem(XmlSoundSystem::Instance(), result);
}
