/*
 * Prepares the key container, then starts the module environment, sound system and script system;
 * destruction releases the script system first, then the module environment, then sound.
 */
#include "action/ContainerApp.h"

#include "action/ModuleEnvironment.h"
#include "services/SoundSystem.h"
#include "xml/KelKeyContainer.h"
#include "xml/XmlScript.h"

ContainerApp::ContainerApp()
{
    CKelKeyContainer::Instance().Prepare();
    ModuleEnvironment::Instance()->Init(nullptr);
    SoundSystem::Instance()->Start();
    XmlScript::Instance()->Init();
}

ContainerApp::~ContainerApp()
{
    XmlScript::Release();
    ModuleEnvironment::Release();
    SoundSystem::Release();
}
