/*
 * Bridges the UI layer's custom-window requests to the action manager. Creation asks the manager
 * for a custom element of that name and hands it out only when it is also a CKelObject. Release
 * gives the element back to the same manager.
 */
#include "module/ActionCustomObjectCreator.h"

#include "action/ActionElement.h"
#include "action/ActionFactory.h"
#include "action/ActionManager.h"
#include "action/KelObject.h"

CKelObject* ActionCustomObjectCreator::CreateCustomWnd(const char* name)
{
    ActionManager* manager = ActionFactory::Instance()->GetManager();
    // With no manager yet, nothing is made.
    if (!manager) return nullptr;
    ActionElement* element = manager->CreateCustomObject(nullptr, name);
    if (!element) return nullptr;
    if (auto* object = dynamic_cast<CKelObject*>(element)) return object;
    // Not a window: hand it back, which removes and destroys it.
    manager->ReleaseCustomObject(nullptr, element);
    return nullptr;
}

BOOL ActionCustomObjectCreator::ReleaseCustomWnd(CKelObject* object)
{
    ActionManager* manager = ActionFactory::Instance()->GetManager();
    if (!manager) return FALSE;
    auto* element = dynamic_cast<ActionElement*>(object);
    return element ? manager->ReleaseCustomObject(nullptr, element) : FALSE;
}
