/*
 * Exposes XmlConfigSystem to scripts, either as the address of the system or as lookups of
 * configuration values by key. GetConfigInfo answers many keys in one call.
 */
#include "containers/ContainerXmlConfigSystem.h"

#include "containers/ContainerSupport.h"
#include "xml/XmlConfigSystem.h"

ContainerXmlConfigSystem::ContainerXmlConfigSystem()
{
    RegisterOwn("GetXmlConfigSystem", &ContainerXmlConfigSystem::GetXmlConfigSystem);
    RegisterOwn("GetConfigInfo", &ContainerXmlConfigSystem::GetConfigInfo);
}

long ContainerXmlConfigSystem::GetXmlConfigSystem(CKelVariant*, CKelVariant* result)
{
    return ReturnSystem(XmlConfigSystem::Instance(), result);
}

long ContainerXmlConfigSystem::GetConfigInfo(CKelVariant* args, CKelVariant* result)
{
    // With no argument or no result there is nothing to read or write, and the call still
    // succeeds.
    if (!args || !result) return S_OK;
    const XmlConfigSystem* config = XmlConfigSystem::Instance();
    for (const auto& [name, child] : args->GetChildren()) {
        // Only the child names are used; their values are ignored. For example, an argument child
        // "lang" produces result child "lang" holding that key's text.
        result->Child(name).SetString(config->GetConfigInfo(name.c_str()).c_str());
    }
    return S_OK;
}
