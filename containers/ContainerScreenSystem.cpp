#include "containers/ContainerScreenSystem.h"

#include "containers/ContainerSupport.h"
#include "services/ScreenSystem.h"

ContainerScreenSystem::ContainerScreenSystem()
{
    RegisterOwn("GetScreenSystem", &ContainerScreenSystem::GetScreenSystem);
}

long ContainerScreenSystem::GetScreenSystem(CKelVariant*, CKelVariant* result)
{
    return ReturnSystem(ScreenSystem::Instance(), result);
}
