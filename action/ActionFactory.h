#pragma once
#include "action/ActionElement.h"
#include "action/KelLock.h"
#include "action/KelObject.h"
#include "action/KelPtr.h"
#include "action/KelSingleton.h"
#include "action/KelString.h"

#include <windows.h>

#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

class ActionManager;

using ActionElementList = std::list<CKelPtr<ActionElement>>;
using ActionElementCreator = ActionElement* (*)();
using ActionEnumCallback = void(__stdcall*)(const char* elementName, void* context);

// One per module: knows the element creators, keeps the live instances of each
// element name and dispatches calls to them.
//
// The operations that other modules reach through the action manager are
// virtual: every module links its own copy of this code, and a table entry that
// one module's code built inside another module's factory would keep pointing
// into the first module's code after it unloads.
class ActionFactory : public CKelSingletonEx<ActionFactory> {
public:
    ActionFactory();
    virtual ~ActionFactory();
    ActionFactory(const ActionFactory&) = delete;
    ActionFactory& operator=(const ActionFactory&) = delete;

    BOOL Register(std::string_view name, ActionElementCreator creator);
    BOOL SetAppClass(const CKelRuntimeClass* appClass);
    const CKelRuntimeClass* GetAppClass() const { return appClass_; }
    BOOL CreateApp();
    BOOL Enumerate(ActionEnumCallback callback, void* context);

    CKelPtr<ActionElement> CreateElement(std::string_view name);
    virtual ActionElement* CreateAndAdd(std::string_view name);
    CKelPtr<ActionElementList> FindElements(std::string_view name);
    CKelPtr<ActionElementList> GetOrCreate(std::string_view name, int createAlways);
    virtual long Dispatch(const char* element, const char* method, CKelVariant* args, CKelVariant* result,
                  int broadcast, unsigned targetId, int createAlways);
    virtual BOOL RemoveElement(ActionElement* element);

    void SetModuleHandle(HINSTANCE module) { module_ = module; }
    HINSTANCE GetModuleHandle() const { return module_; }
    void SetManager(ActionManager* manager) { manager_ = manager; }
    ActionManager* GetManager() const { return manager_; }

private:
    CKelPtr<ActionElementList> FindLocked(std::string_view name);
    CKelPtr<ActionElementList> GetOrCreateLocked(std::string_view name, int createAlways);

    HINSTANCE module_ = nullptr;
    CKelCriticalSection lock_;
    std::unique_ptr<CKelObject> app_;
    const CKelRuntimeClass* appClass_ = nullptr;
    ActionManager* manager_ = nullptr;
    std::unordered_map<std::string, CKelPtr<ActionElementList>, KelNameHash, std::equal_to<>> elements_;
    std::unordered_map<std::string, ActionElementCreator> creators_;
    // The instances of the element the last call went to, for its name
    // exactly as given, until the table of instances changes.
    std::string lastName_;
    CKelPtr<ActionElementList> lastList_;
};

// Every call this module makes to an element goes through the host's action
// manager; without one it does nothing and returns 0.
long CallAction(const char* element, const char* method, CKelVariant* args = nullptr,
                CKelVariant* result = nullptr, const char* module = nullptr, int broadcast = 0,
                unsigned targetId = 0, int createAlways = 0);
