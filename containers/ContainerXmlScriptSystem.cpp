/*
 * Gives scripts the XmlScriptSystem address and its Initialize. Initialize first initializes the
 * UI system through ContainerXmlUISystem, then loads the configuration from the given paths.
 */
#include "containers/ContainerXmlScriptSystem.h"

#include "action/ActionFactory.h"
#include "containers/ContainerSupport.h"
#include "xml/XmlScriptSystem.h"

#include <string>

ContainerXmlScriptSystem::ContainerXmlScriptSystem()
{
    RegisterOwn("GetXmlScriptSystem", &ContainerXmlScriptSystem::GetXmlScriptSystem);
    RegisterOwn("Initialize", &ContainerXmlScriptSystem::Initialize);
}

long ContainerXmlScriptSystem::GetXmlScriptSystem(CKelVariant*, CKelVariant* result)
{
    return ReturnSystem(XmlScriptSystem::Instance(), result);
}

long ContainerXmlScriptSystem::Initialize(CKelVariant* args, CKelVariant*)
{
    // The UI system's own result does not matter here.
    CallAction("ContainerXmlUISystem", "Initialize");
    // The arguments are read only after the UI system has been initialized.
    CKelVariant scratch;
    CKelVariant& in = ArgsOf(args, scratch);
    // Missing arguments read as empty texts, never as null.
    const std::string configXml = in.Child("config_xml").AsString();
    const std::string specificPath = in.Child("specific_path").AsString();
    const std::string commonPath = in.Child("common_path").AsString();
    // The common path goes first, then the specific path, then the configuration file name.
    const int loaded =
        XmlScriptSystem::Instance()->Initialize(commonPath.c_str(), specificPath.c_str(), configXml.c_str());
    // Only an answer of exactly 1 counts as loaded; 0 or any other value becomes E_FAIL.
    return loaded == 1 ? S_OK : E_FAIL;
}
