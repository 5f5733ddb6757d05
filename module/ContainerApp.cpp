/*
 * Construction brings up the module's systems in order. Destruction releases the script layer,
 * custom controls, environment and sound system, while the key container is only prepared here.
 */
#include "module/ContainerApp.h"

#include "controls/KelCustomControl.h"
#include "module/ModuleEnvironment.h"
#include "module/XmlScript.h"
#include "services/SoundSystem.h"
#include "xml/KelKeyContainer.h"

ContainerApp::ContainerApp()
{
    CKelKeyContainer::Instance().Prepare();
    ModuleEnvironment::Instance()->Init(nullptr);
    SoundSystem::Instance()->Start();
    CKelCustomControl::Instance()->Init();
    XmlScript::Instance()->Init();
}

ContainerApp::~ContainerApp()
{
    XmlScript::Release();
    CKelCustomControl::Release();
    ModuleEnvironment::Release();
    SoundSystem::Release();
}
