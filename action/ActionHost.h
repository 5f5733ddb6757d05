#pragma once
#include "action/ActionManager.h"

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

class ActionFactory;

// The host side of the plug-in boundary: owns the action manager and the module
// registry, loads module DLLs and registers them under lower-case names, and
// takes them down again in reverse order.
class ActionHost {
public:
    ActionHost();
    ~ActionHost();
    ActionHost(const ActionHost&) = delete;
    ActionHost& operator=(const ActionHost&) = delete;

    // Loads a module DLL and adds its elements under `name` (lower-cased; the
    // file name without extension when empty). Returns false with a message
    // naming the path and the system's error text.
    bool LoadModule(const std::string& path, std::string_view name, std::string* error);

    // Makes a factory of this process a module of its own (the host's script
    // elements): its manager is set and its element names are added under `name`.
    void AddLocalModule(ActionFactory* factory, std::string_view name);
    // Adds one element name to a module added with AddLocalModule.
    void AddLocalElement(ActionFactory* factory, std::string_view element);

    ActionManager& Manager() { return manager_; }
    ModuleRegistry& Registry() { return registry_; }

    static std::string DefaultModuleName(const std::string& path);

private:
    struct LoadedModule {
        HMODULE handle;
        std::string name;
    };

    ActionManager manager_;
    ModuleRegistry registry_;
    std::vector<LoadedModule> modules_;
    std::vector<std::pair<ActionFactory*, std::string>> localModules_;
};
