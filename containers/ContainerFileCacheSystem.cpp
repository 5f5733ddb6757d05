/*
 * Hands scripts the address of this module's FileCacheSystem, both in the result variant and as
 * the result code.
 */
#include "containers/ContainerFileCacheSystem.h"

#include "containers/ContainerSupport.h"
#include "services/FileCacheSystem.h"

ContainerFileCacheSystem::ContainerFileCacheSystem()
{
    RegisterOwn("GetFileCacheSystem", &ContainerFileCacheSystem::GetFileCacheSystem);
}

long ContainerFileCacheSystem::GetFileCacheSystem(CKelVariant*, CKelVariant* result)
{
    return ReturnSystem(FileCacheSystem::Instance(), result);
}
