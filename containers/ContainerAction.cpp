/*
 * Lets this module use the systems of other modules instead of its own. The constructor registers
 * Initialize as the element's one method. Initialize walks fourteen Container elements in turn;
 * for each one it calls the element's Get...System method through CallAction. Any usable address
 * that comes back is handed to that system's Adopt.
 */
#include "containers/ContainerAction.h"

#include "action/ActionFactory.h"
#include "services/FileCacheSystem.h"
#include "services/ScreenSystem.h"
#include "services/SoundSystem.h"
#include "ui/XmlUIFactory.h"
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

// Asks the first module offering the element for its system and adopts it.
// 0 and failure codes (negative HRESULTs) leave this module's own instance.
template <class System>
void AdoptFrom(const char* element, const char* method)
{
    // The answer is the result code of a Get...System method, which ReturnSystem makes the
    // system's address itself.
    const long address = CallAction(element, method);
    if (address == 0 || address < 0) return;
    // Widened through unsigned long first, so the 32-bit answer is zero-extended rather than
    // sign-extended into the pointer.
    System::Adopt(reinterpret_cast<System*>(static_cast<UINT_PTR>(static_cast<unsigned long>(address))));
}

} // namespace

ContainerAction::ContainerAction()
{
    // The only entry scripts can call; it is registered under the same name as the method.
    RegisterOwn("Initialize", &ContainerAction::Initialize);
}

long ContainerAction::Initialize(CKelVariant*, CKelVariant*)
{
    AdoptFrom<ScreenSystem>("ContainerScreenSystem", "GetScreenSystem");
    AdoptFrom<FileCacheSystem>("ContainerFileCacheSystem", "GetFileCacheSystem");
    AdoptFrom<SoundSystem>("ContainerSoundSystem", "GetSoundSystem");
    AdoptFrom<XmlScriptSystem>("ContainerXmlScriptSystem", "GetXmlScriptSystem");
    AdoptFrom<XmlUISystem>("ContainerXmlUISystem", "GetXmlUISystem");
    AdoptFrom<XmlUIFactory>("ContainerXmlUIFactory", "GetXmlUIFactory");
    AdoptFrom<XmlLoaderFactory>("ContainerXmlLoaderFactory", "GetXmlLoaderFactory");
    AdoptFrom<XmlConfigSystem>("ContainerXmlConfigSystem", "GetXmlConfigSystem");
    AdoptFrom<XmlImageSystem>("ContainerXmlImageSystem", "GetXmlImageSystem");
    AdoptFrom<XmlSoundSystem>("ContainerXmlSoundSystem", "GetXmlSoundSystem");
    AdoptFrom<XmlStringTSystem>("ContainerXmlStringTSystem", "GetXmlStringTSystem");
    AdoptFrom<XmlMenuSystem>("ContainerXmlMenuSystem", "GetXmlMenuSystem");
    AdoptFrom<XmlIDGenerator>("ContainerXmlIDGenerator", "GetXmlIDGenerator");
    AdoptFrom<XmlType>("ContainerXmlType", "GetXmlType");
    // S_OK whether any system was adopted or not; a module that offers none simply keeps its own
    // instances.
    return S_OK;
}
