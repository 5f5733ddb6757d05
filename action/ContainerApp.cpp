#include "action/ContainerApp.h"

#include "action/ModuleEnvironment.h"
#include "services/SoundSystem.h"
#include "xml/XmlScript.h"

ContainerApp::ContainerApp()
{
    ModuleEnvironment::Instance()->Init(nullptr);
    SoundSystem::Instance();
    XmlScript::Instance()->Init();
}

ContainerApp::~ContainerApp()
{
    XmlScript::Release();
    ModuleEnvironment::Release();
    SoundSystem::Release();
}
