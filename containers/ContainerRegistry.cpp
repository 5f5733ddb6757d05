/*
 * Fills an ActionFactory with one creator per Container element, keyed by the element's class
 * name. Each creator is a lambda that KEL_REGISTER builds. It allocates the element with nothrow
 * new and gives it that same name. Requesting an element by name from the factory therefore yields
 * a fresh, named instance of the matching class.
 */
#include "containers/ContainerRegistry.h"

#include "action/ActionFactory.h"
#include "containers/ContainerAction.h"
#include "containers/ContainerFileCacheSystem.h"
#include "containers/ContainerScreenSystem.h"
#include "containers/ContainerSoundSystem.h"
#include "containers/ContainerXmlConfigSystem.h"
#include "containers/ContainerXmlControl.h"
#include "containers/ContainerXmlIDGenerator.h"
#include "containers/ContainerXmlImageSystem.h"
#include "containers/ContainerXmlLoaderFactory.h"
#include "containers/ContainerXmlMenuSystem.h"
#include "containers/ContainerXmlScriptSystem.h"
#include "containers/ContainerXmlSoundSystem.h"
#include "containers/ContainerXmlStringTSystem.h"
#include "containers/ContainerXmlType.h"
#include "containers/ContainerXmlUIFactory.h"
#include "containers/ContainerXmlUISystem.h"

#include <new>

namespace {

template <class Element>
ActionElement* Named(const char* name)
{
    // Nothrow new yields null instead of throwing when allocation fails, so the factory then gets
    // a null element that was never named.
    auto* element = new (std::nothrow) Element();
    if (element) element->SetName(name);
    return element;
}

// The registration name is the class name.
#define KEL_REGISTER(Element) \
    factory.Register(#Element, []() -> ActionElement* { return Named<Element>(#Element); })

} // namespace

// Sixteen classes are registered, for example KEL_REGISTER(ContainerAction) becomes
// factory.Register("ContainerAction", creator).
void RegisterContainerElements(ActionFactory& factory)
{
    KEL_REGISTER(ContainerAction);
    KEL_REGISTER(ContainerFileCacheSystem);
    KEL_REGISTER(ContainerScreenSystem);
    KEL_REGISTER(ContainerSoundSystem);
    KEL_REGISTER(ContainerXmlConfigSystem);
    KEL_REGISTER(ContainerXmlIDGenerator);
    KEL_REGISTER(ContainerXmlImageSystem);
    KEL_REGISTER(ContainerXmlLoaderFactory);
    KEL_REGISTER(ContainerXmlMenuSystem);
    KEL_REGISTER(ContainerXmlScriptSystem);
    KEL_REGISTER(ContainerXmlSoundSystem);
    KEL_REGISTER(ContainerXmlStringTSystem);
    KEL_REGISTER(ContainerXmlType);
    KEL_REGISTER(ContainerXmlUIFactory);
    KEL_REGISTER(ContainerXmlUISystem);
    // Ours, after the fifteen: the controls of open windows.
    KEL_REGISTER(ContainerXmlControl);
}
