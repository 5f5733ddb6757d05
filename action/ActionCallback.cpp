/*
 * Stores the address of a target method, made of module, element and method names plus the
 * dispatch flags, and forwards a call to it through the action manager held by this module's
 * factory singleton.
 */
#include "action/ActionCallback.h"

#include "action/ActionFactory.h"
#include "action/ActionManager.h"

#include <utility>

ActionCallback::ActionCallback(std::string module_, std::string element_, std::string method_,
                               int broadcast_, int targetId_, int createAlways_)
    : module(std::move(module_)), element(std::move(element_)), method(std::move(method_)),
      broadcast(broadcast_), targetId(targetId_), createAlways(createAlways_)
{
}

long ActionCallback::Fire(CKelVariant* args, CKelVariant* result) const
{
    ActionManager* manager = ActionFactory::Instance()->GetManager();
    // Without a manager on this module's factory there is nowhere to route the call.
    if (!manager) return E_ABORT;
    return manager->CallAction(module.c_str(), element.c_str(), method.c_str(), args, result,
                               broadcast, targetId, createAlways);
}

// Equality covers every field, so two callbacks to the same method with different flags count as
// distinct in AddCallback and RemoveCallback.
bool ActionCallback::operator==(const ActionCallback& other) const
{
    return module == other.module && element == other.element && method == other.method &&
           broadcast == other.broadcast && targetId == other.targetId &&
           createAlways == other.createAlways;
}
