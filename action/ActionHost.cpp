/*
 * Loads module DLLs, registers their element names with the module registry under a module name,
 * and takes them down in reverse order. LoadModule and AddLocalModule both feed
 * ModuleRegistry::AddElement: a DLL through its AfxEnumActionElement export, a factory inside this
 * process through ActionFactory::Enumerate, keyed by the executable's own handle. The destructor
 * asks every module to release its factory, then frees the libraries, then detaches the local
 * factories and the manager.
 */
#include "action/ActionHost.h"

#include "action/ActionFactory.h"
#include "action/KelString.h"

namespace {

// Asks the system for an error code's message text; a code without text yields "error " and the
// decimal code, and trailing line breaks and spaces are stripped.
std::string SystemErrorText(DWORD code)
{
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length ? std::string(text, length) : "error " + std::to_string(code);
    // FormatMessageA allocated the buffer, so LocalFree releases it.
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message;
}

// Travels through Enumerate's void* context so the plain callback knows where, and under which
// module name, to add each element.
struct LocalEnumContext {
    ModuleRegistry* registry;
    HINSTANCE module;
    const std::string* name;
};

void __stdcall AddLocalEnumerated(const char* element, void* context)
{
    auto* ctx = static_cast<LocalEnumContext*>(context);
    ctx->registry->AddElement(element, ctx->module, *ctx->name);
}

} // namespace

// manager_ is declared before registry_, so it exists when its address is handed over; the two
// then point at each other.
ActionHost::ActionHost() : registry_(&manager_)
{
    manager_.SetRegistry(&registry_);
}

ActionHost::~ActionHost()
{
    // Modules go in reverse order of loading; each releases its factory first.
    for (auto it = modules_.rbegin(); it != modules_.rend(); ++it) {
        auto release = reinterpret_cast<AfxReleaseActionFactoryFn>(
            reinterpret_cast<void*>(GetProcAddress(it->handle, "AfxReleaseActionFactory")));
        if (release) release();
    }
    // Every factory has been released while all modules were still loaded, before any FreeLibrary.
    for (auto it = modules_.rbegin(); it != modules_.rend(); ++it) FreeLibrary(it->handle);
    // Cleared so a local factory's CallAction returns 0 instead of reaching the manager being
    // destroyed.
    for (auto& [factory, name] : localModules_) factory->SetManager(nullptr);
    // From here the manager's CallAction returns E_FAIL.
    manager_.SetRegistry(nullptr);
}

std::string ActionHost::DefaultModuleName(const std::string& path)
{
    // For example "C:\plugins\Chart.View.dll" keeps "Chart.View.dll", loses only the last
    // extension and becomes "chart.view".
    const size_t slash = path.find_last_of("/\\");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = file.find_last_of('.');
    if (dot != std::string::npos) file.erase(dot);
    return KelLower(file);
}

bool ActionHost::LoadModule(const std::string& path, std::string_view name, std::string* error)
{
    const std::string moduleName = name.empty() ? DefaultModuleName(path) : KelLower(name);
    HMODULE handle = LoadLibraryA(path.c_str());
    if (!handle) {
        // GetLastError is read right after the failed load, before another call can overwrite it.
        if (error) *error = "cannot load module " + path + ": " + SystemErrorText(GetLastError());
        return false;
    }
    // AddModule fails only when the export is missing; the library is then freed before returning.
    if (!registry_.AddModule(handle, moduleName)) {
        if (error) *error = "cannot load module " + path + ": it does not export AfxEnumActionElement";
        FreeLibrary(handle);
        return false;
    }
    modules_.push_back({handle, moduleName});
    return true;
}

void ActionHost::AddLocalModule(ActionFactory* factory, std::string_view name)
{
    std::string moduleName = KelLower(name);
    // The executable's own handle is the registry key for every local factory.
    HINSTANCE instance = GetModuleHandleA(nullptr);
    registry_.AddFactory(instance, factory);
    LocalEnumContext context{&registry_, instance, &moduleName};
    factory->Enumerate(&AddLocalEnumerated, &context);
    localModules_.emplace_back(factory, std::move(moduleName));
}

void ActionHost::AddLocalElement(ActionFactory* factory, std::string_view element)
{
    // A factory never given to AddLocalModule matches nothing, so nothing is added.
    for (auto& [local, name] : localModules_)
        if (local == factory) registry_.AddElement(element, GetModuleHandleA(nullptr), name);
}
