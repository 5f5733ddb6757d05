#pragma once
#include "action/KelLock.h"
#include "action/KelPtr.h"
#include "action/KelString.h"

#include <windows.h>

#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ActionElement;
class ActionFactory;
class CKelVariant;
class ModuleRegistry;

// One offering module of an element name.
struct _st_MODULEINFO {
    HINSTANCE module = nullptr;
    std::string name;   // lower-case
};

// The host's router: finds the module that offers an element and lets that
// module's factory dispatch the call. One per host process; modules reach it
// through their factory.
class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    long CallAction(const char* module, const char* element, const char* method,
                    CKelVariant* args, CKelVariant* result, int broadcast, unsigned targetId,
                    int createAlways);
    ActionElement* CreateCustomObject(const char* module, const char* element);
    BOOL ReleaseCustomObject(const char* module, ActionElement* element);

    void SetRegistry(ModuleRegistry* registry) { registry_ = registry; }
    ModuleRegistry* GetRegistry() const { return registry_; }

private:
    CKelCriticalSection lock_;
    ModuleRegistry* registry_ = nullptr;
};

// The host's directory of modules: which modules offer which element, and the
// factory of each module (obtained once through its export).
class ModuleRegistry {
public:
    explicit ModuleRegistry(ActionManager* manager) : manager_(manager) {}
    ModuleRegistry(const ModuleRegistry&) = delete;
    ModuleRegistry& operator=(const ModuleRegistry&) = delete;

    HINSTANCE FindModule(const char* module, const char* element);
    ActionFactory* GetFactory(HINSTANCE module);
    ActionFactory* FindFactory(const char* module, const char* element);

    // Host-side filling of the directory.
    void AddElement(std::string_view element, HINSTANCE module, std::string_view moduleName);
    // Enumerates a loaded module's elements through AfxEnumActionElement and adds
    // them under the lower-cased module name; false without that export.
    bool AddModule(HINSTANCE module, std::string_view moduleName);
    // Caches a factory of this process under a module handle, as GetFactory
    // would after asking the module's export.
    void AddFactory(HINSTANCE module, ActionFactory* factory);
    ActionManager* GetManager() const { return manager_; }

private:
    ActionManager* manager_;
    std::unordered_map<std::string, CKelPtr<std::list<_st_MODULEINFO>>, KelNameHash, std::equal_to<>> directory_;
    std::unordered_map<HINSTANCE, ActionFactory*> factories_;
    // A script calls one element over and over: the last factory found, for
    // the names exactly as they were given, until the directory changes.
    struct LastFound {
        std::string module;
        std::string element;
        ActionFactory* factory = nullptr;
    } last_;
};

// Exported signatures of a module.
using AfxEnumActionElementFn = BOOL(__stdcall*)(void(__stdcall*)(const char*, void*), void*);
using AfxCreateActionFactoryFn = ActionFactory* (*)();
using AfxReleaseActionFactoryFn = void (*)();
