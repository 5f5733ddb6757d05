// The module's three exports and its start-up registration.
#include "action/ActionFactory.h"
#include "containers/ContainerRegistry.h"
#include "module/ContainerApp.h"

namespace {

const CKelRuntimeClass kContainerAppClass = KEL_RUNTIME_CLASS(ContainerApp);

// Static initialisation at module load: the factory learns the fifteen element
// creators and the class of the application object.
struct ModuleStartup {
    ModuleStartup()
    {
        ActionFactory* factory = ActionFactory::Instance();
        RegisterContainerElements(*factory);
        factory->SetAppClass(&kContainerAppClass);
    }
} g_startup;

} // namespace

extern "C" {

__declspec(dllexport) BOOL __stdcall AfxEnumActionElement(void(__stdcall* callback)(const char*, void*),
                                                          void* context)
{
    return ActionFactory::Instance()->Enumerate(callback, context);
}

__declspec(dllexport) ActionFactory* AfxCreateActionFactory()
{
    ActionFactory* factory = ActionFactory::Instance();
    factory->CreateApp();
    return factory;
}

__declspec(dllexport) void AfxReleaseActionFactory()
{
    ActionFactory::Release();
}

}
