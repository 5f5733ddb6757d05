/*
 * Init brings each resource and UI singleton into being, registers the GUI_INFO section loader,
 * and gives the UI system the commander and custom-object bridges. The destructor releases every
 * singleton Init made.
 */
#include "module/XmlScript.h"

#include "containers/ContainerXmlUISystem.h"
#include "module/ActionCommander.h"
#include "module/ActionCustomObjectCreator.h"
#include "module/DiagnosticsLoadObserver.h"
#include "ui/XmlUIFactory.h"
#include "ui/XmlUILoader.h"
#include "ui/XmlUISystem.h"
#include "xml/XmlConfigSystem.h"
#include "xml/XmlIDGenerator.h"
#include "xml/XmlImageSystem.h"
#include "xml/XmlLoaderFactory.h"
#include "xml/XmlMenuSystem.h"
#include "xml/XmlScriptSystem.h"
#include "xml/XmlSoundSystem.h"
#include "xml/XmlStringTSystem.h"
#include "xml/XmlType.h"

namespace {

CKelPtr<XmlLoader> MakeUILoader()
{
    // Each GUI_INFO section gets a fresh loader, owned by the returned pointer.
    return CKelPtr<XmlLoader>(new XmlUILoader());
}

} // namespace

void XmlScript::Init()
{
    // Null arguments only bring the script system into being.
    XmlScriptSystem::Instance()->Initialize(nullptr, nullptr, nullptr);
    XmlUISystem::Instance();
    XmlType::Instance();
    XmlUIFactory::Instance();
    XmlLoaderFactory::Instance()->RegisterSection("GUI_INFO", &MakeUILoader);
    XmlConfigSystem::Instance();
    XmlImageSystem::Instance();
    XmlSoundSystem::Instance();
    XmlStringTSystem::Instance();
    XmlMenuSystem::Instance();
    XmlIDGenerator::Instance();
    // From here on, COMMAND entries and custom windows of the UI system go through the action
    // framework.
    ContainerXmlUISystem::SetBridges(&ActionCommander::Instance(), &ActionCustomObjectCreator::Instance());
    // This comes last because Attach does nothing when no script system exists, and the first line
    // of Init is what creates it.
    DiagnosticsLoadObserver::Attach();
}

XmlScript::~XmlScript()
{
    XmlUISystem::Release();
    XmlLoaderFactory::Release();
    XmlUIFactory::Release();
    XmlScriptSystem::Release();
    XmlConfigSystem::Release();
    XmlImageSystem::Release();
    XmlSoundSystem::Release();
    XmlStringTSystem::Release();
    XmlMenuSystem::Release();
    XmlIDGenerator::Release();
    XmlType::Release();
}
