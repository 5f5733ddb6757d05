#include "module/ContainerApp.h"

#include "module/ModuleEnvironment.h"
#include "module/XmlScript.h"
#include "services/SoundSystem.h"
#include "xml/KelKeyContainer.h"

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
