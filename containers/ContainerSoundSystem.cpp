/*
 * Hands scripts the address of this module's SoundSystem, both in the result variant and as the
 * result code.
 */
#include "containers/ContainerSoundSystem.h"

#include "containers/ContainerSupport.h"
#include "services/SoundSystem.h"

ContainerSoundSystem::ContainerSoundSystem()
{
    RegisterOwn("GetSoundSystem", &ContainerSoundSystem::GetSoundSystem);
}

long ContainerSoundSystem::GetSoundSystem(CKelVariant*, CKelVariant* result)
{
    return ReturnSystem(SoundSystem::Instance(), result);
}
