// The module's three exports and its start-up registration.
#include "action/ActionFactory.h"
#include "containers/ContainerRegistry.h"
#include "module/ContainerApp.h"
#include "module/DiagnosticsLoadObserver.h"
#include "services/KelDiagnostics.h"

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

// Not one of the three: a host that knows it turns the diagnostics channel on
// (enable non-zero; sink may be null for OutputDebugString alone) or off.
__declspec(dllexport) void __stdcall KelEnableDiagnostics(int enable, KelDiagnosticsSink sink, void* context)
{
    KelDiagnostics::Enable(enable != 0, sink, context);
    DiagnosticsLoadObserver::Attach();
}

}
