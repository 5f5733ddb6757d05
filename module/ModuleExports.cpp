// The module's three exports and its start-up registration.
#include "action/ActionFactory.h"
#include "containers/ContainerRegistry.h"
#include "module/ContainerApp.h"
#include "module/DiagnosticsLoadObserver.h"
#include "services/KelDiagnostics.h"
#include "wnd/KelWindow.h"

namespace {

const CKelRuntimeClass kContainerAppClass = KEL_RUNTIME_CLASS(ContainerApp);

// The factory, knowing the fifteen element creators and the class of the
// application object. A factory made after AfxReleaseActionFactory learns
// them again: a host may make the factory a second time without reloading.
// (Whether the factory has learnt them is its application class: another
// file's static registration may have made the factory before this one.)
ActionFactory* PreparedFactory()
{
    ActionFactory* factory = ActionFactory::Instance();
    if (!factory->GetAppClass()) {
        RegisterContainerElements(*factory);
        factory->SetAppClass(&kContainerAppClass);
    }
    return factory;
}

// Static initialisation at module load.
struct ModuleStartup {
    ModuleStartup() { PreparedFactory(); }
} g_startup;

} // namespace

extern "C" {

__declspec(dllexport) BOOL __stdcall AfxEnumActionElement(void(__stdcall* callback)(const char*, void*),
                                                          void* context)
{
    return PreparedFactory()->Enumerate(callback, context);
}

__declspec(dllexport) ActionFactory* AfxCreateActionFactory()
{
    ActionFactory* factory = PreparedFactory();
    factory->CreateApp();
    return factory;
}

__declspec(dllexport) void AfxReleaseActionFactory()
{
    ActionFactory::Release();
}

// Not one of the three: a host that knows it names its application's own main
// window, which then counts as the main window while the skin has made none
// (null: no such window).
__declspec(dllexport) void __stdcall KelSetHostMainWnd(HWND hwnd)
{
    CKelWindow::SetHostMainWnd(hwnd);
}

// Not one of the three: a host that knows it turns the diagnostics channel on
// (enable non-zero; sink may be null for OutputDebugString alone) or off.
__declspec(dllexport) void __stdcall KelEnableDiagnostics(int enable, KelDiagnosticsSink sink, void* context)
{
    KelDiagnostics::Enable(enable != 0, sink, context);
    DiagnosticsLoadObserver::Attach();
}

}
