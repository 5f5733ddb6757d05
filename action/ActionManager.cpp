/*
 * Routes a call named by module, element and method to the factory of a module that provides that
 * element. ModuleRegistry maps each lower-case element name to the modules that enumerated it,
 * creates a module's factory on first use through its AfxCreateActionFactory export and keeps it
 * per handle. FindFactory adds a one-entry cache of the last names, which AddElement and
 * AddFactory clear. ActionManager serialises its calls with its own lock and forwards them to the
 * factory's Dispatch, CreateAndAdd or RemoveElement.
 */
#include "action/ActionManager.h"

#include "action/ActionFactory.h"
#include "action/KelString.h"

#include <cstdio>

long ActionManager::CallAction(const char* module, const char* element, const char* method,
                               CKelVariant* args, CKelVariant* result, int broadcast,
                               unsigned targetId, int createAlways)
{
    CKelLockGuard guard(lock_);
    // The registry is null before SetRegistry and after the host's destructor clears it; that case
    // returns E_FAIL, an unknown element E_NOTIMPL.
    if (!registry_) return E_FAIL;
    ActionFactory* factory = registry_->FindFactory(module, element);
    if (!factory) {
        // Composed for a debugger's eyes only; nothing shows or returns it.
        char diagnostic[512];
        std::snprintf(diagnostic, sizeof diagnostic, "[element : %s, method : %s] element not exist",
                      element ? element : "", method ? method : "");
        (void)diagnostic;
        return E_NOTIMPL;
    }
    return factory->Dispatch(element, method, args, result, broadcast, targetId, createAlways);
}

ActionElement* ActionManager::CreateCustomObject(const char* module, const char* element)
{
    CKelLockGuard guard(lock_);
    if (!registry_) return nullptr;
    ActionFactory* factory = registry_->FindFactory(module, element);
    // A null element becomes an empty name, which no factory can create because Register rejects
    // empty names.
    return factory ? factory->CreateAndAdd(element ? element : "") : nullptr;
}

BOOL ActionManager::ReleaseCustomObject(const char* module, ActionElement* element)
{
    CKelLockGuard guard(lock_);
    if (!registry_ || !element) return FALSE;
    // The factory is found by the element's own stored name.
    ActionFactory* factory = registry_->FindFactory(module, element->GetName().c_str());
    return factory ? factory->RemoveElement(element) : FALSE;
}

HINSTANCE ModuleRegistry::FindModule(const char* module, const char* element)
{
    auto it = directory_.find(CKelLowerName(element ? element : "").View());
    // An unknown element, or one whose module list is empty, gives null.
    if (it == directory_.end() || it->second->empty()) return nullptr;
    const std::list<_st_MODULEINFO>& modules = *it->second;
    const CKelLowerName wanted(module ? module : "");
    // A given module name picks the module registered under it; otherwise the first module that
    // registered the element wins. With "charts" then "tables" registered, module "Tables" finds
    // tables and "maps" finds charts.
    if (!wanted.View().empty())
        for (const _st_MODULEINFO& info : modules)
            if (info.name == wanted.View()) return info.module;
    return modules.front().module;
}

ActionFactory* ModuleRegistry::GetFactory(HINSTANCE module)
{
    // Each module's factory is created once through its export and then served from factories_.
    if (!module) return nullptr;
    auto cached = factories_.find(module);
    if (cached != factories_.end()) return cached->second;
    auto create = reinterpret_cast<AfxCreateActionFactoryFn>(
        reinterpret_cast<void*>(GetProcAddress(module, "AfxCreateActionFactory")));
    if (!create) return nullptr;
    ActionFactory* factory = create();
    if (factory) AddFactory(module, factory);
    return factory;
}

void ModuleRegistry::AddFactory(HINSTANCE module, ActionFactory* factory)
{
    // The cached last lookup is dropped so the next FindFactory searches the changed table.
    last_.factory = nullptr;
    factory->SetModuleHandle(module);
    factory->SetManager(manager_);
    factories_[module] = factory;
}

ActionFactory* ModuleRegistry::FindFactory(const char* module, const char* element)
{
    const std::string_view moduleName = module ? module : "";
    const std::string_view elementName = element ? element : "";
    // The cache compares the names as given, case included, with null read as empty; only
    // successful lookups are cached.
    if (last_.factory && last_.element == elementName && last_.module == moduleName) return last_.factory;
    HINSTANCE instance = FindModule(module, element);
    ActionFactory* factory = instance ? GetFactory(instance) : nullptr;
    if (factory) {
        // Assigned in place: names alternating between calls reuse the room.
        last_.module.assign(moduleName);
        last_.element.assign(elementName);
        last_.factory = factory;
    }
    return factory;
}

void ModuleRegistry::AddElement(std::string_view element, HINSTANCE module,
                                std::string_view moduleName)
{
    last_.factory = nullptr;
    auto& list = directory_[KelLower(element)];
    if (!list) list.Reset(new std::list<_st_MODULEINFO>);
    // A module already listed for this element is not added again, so repeated registration leaves
    // one entry.
    for (const _st_MODULEINFO& info : *list)
        if (info.module == module) return;
    list->push_back(_st_MODULEINFO{module, KelLower(moduleName)});
}

namespace {

struct EnumContext {
    ModuleRegistry* registry;
    HINSTANCE module;
    std::string name;
};

void __stdcall AddEnumeratedElement(const char* element, void* context)
{
    auto* ctx = static_cast<EnumContext*>(context);
    // Null names from a module's enumeration are skipped.
    if (element) ctx->registry->AddElement(element, ctx->module, ctx->name);
}

} // namespace

bool ModuleRegistry::AddModule(HINSTANCE module, std::string_view moduleName)
{
    auto enumerate = reinterpret_cast<AfxEnumActionElementFn>(
        reinterpret_cast<void*>(GetProcAddress(module, "AfxEnumActionElement")));
    // Only a missing AfxEnumActionElement export fails; a module that enumerates no elements still
    // counts as added.
    if (!enumerate) return false;
    EnumContext context{this, module, std::string(moduleName)};
    enumerate(&AddEnumeratedElement, &context);
    return true;
}
