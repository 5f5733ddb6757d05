/*
 * Brings up the screen system and then the file cache, and releases them in reverse order.
 */
#include "action/ModuleEnvironment.h"

#include "services/FileCacheSystem.h"
#include "services/ScreenSystem.h"

BOOL ModuleEnvironment::Init(HWND)
{
    ScreenSystem::Instance();
    FileCacheSystem::Instance();
    return TRUE;
}

ModuleEnvironment::~ModuleEnvironment()
{
    FileCacheSystem::Release();
    ScreenSystem::Release();
}
