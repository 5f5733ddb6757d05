#pragma once
#include "action/ActionCallback.h"
#include "action/KelPtr.h"
#include "action/KelString.h"
#include "action/KelVariant.h"

#include <windows.h>

#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

class ActionFactory;
class CKelWindowBase;

// Method table of an element class: lower-case name -> member function.
template <class T>
class ActionMethodTable {
public:
    using Method = long (T::*)(CKelVariant* args, CKelVariant* result);

    BOOL Register(std::string_view name, Method fn)
    {
        std::string key = KelLower(name);
        if (key.empty()) return FALSE;
        methods_[std::move(key)] = fn;
        return TRUE;
    }
    Method Find(const std::string& lowerName) const
    {
        auto it = methods_.find(lowerName);
        return it == methods_.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<std::string, Method> methods_;
};

using ActionCallbackList = std::list<ActionCallback>;

// A null argument reads as empty: methods read named children from this.
inline CKelVariant& ArgsOf(CKelVariant* args, CKelVariant& scratch)
{
    return args ? *args : scratch;
}

// A named object whose methods scripts call by name. After a method succeeds,
// the callbacks hung on it fire with the same argument and result.
class ActionElement {
public:
    ActionElement();
    virtual ~ActionElement();
    ActionElement(const ActionElement&) = delete;
    ActionElement& operator=(const ActionElement&) = delete;

    virtual long Invoke(const char* method, CKelVariant* args, CKelVariant* result);

    BOOL RegisterMethod(std::string_view name, ActionMethodTable<ActionElement>::Method fn)
    {
        return methods_.Register(name, fn);
    }

    void SetName(std::string_view name) { name_ = KelLower(name); }
    const std::string& GetName() const { return name_; }
    unsigned GetID() const { return id_; }
    void SetFactory(ActionFactory* factory) { factory_ = factory; }
    ActionFactory* GetFactory() const { return factory_; }
    bool HasWindow() const { return window_ != nullptr; }
    bool HasCallbacks() const { return !callbacks_.empty(); }
    bool ReleaseAfterCall() const { return releaseAfterCall_ != 0; }
    bool IsPersistent() const { return persistent_ != 0; }
    void SetReleaseAfterCall(bool on) { releaseAfterCall_ = on ? 1 : 0; }
    void SetPersistent(bool on) { persistent_ = on ? 1 : 0; }

    // Stores the window this element is and, when it has a handle, subclasses it
    // so the element leaves its factory when the window is destroyed.
    void AttachWindow(CKelWindowBase* window);
    BOOL Subclass();
    void Unsubclass();

    BOOL AddCallback(std::string_view eventMethod, const ActionCallback& callback);
    BOOL RemoveCallback(std::string_view eventMethod, const ActionCallback& callback);
    BOOL RemoveCallbacks(std::string_view eventMethod);
    void RemoveAllCallbacks();
    BOOL FireCallbacks(std::string_view eventMethod, CKelVariant* args, CKelVariant* result,
                       long* status);

protected:
    // Runs fn from a derived table: the shared tail of every Invoke (callbacks
    // fire unless the method failed). Names absent from the derived table go to
    // the base table.
    template <class T>
    long InvokeFrom(const ActionMethodTable<T>& table, const char* method, CKelVariant* args,
                    CKelVariant* result)
    {
        std::string name = KelLower(method ? method : "");
        if (name.empty()) return E_FAIL;
        auto fn = table.Find(name);
        if (!fn) return ActionElement::Invoke(method, args, result);
        return Complete(name, (static_cast<T*>(this)->*fn)(args, result), args, result);
    }

    // The shared tail of every Invoke: the callbacks hung on the method fire
    // unless it failed; the last callback's result is the call's result.
    long Complete(std::string_view name, long status, CKelVariant* args, CKelVariant* result);

private:
    static LRESULT CALLBACK ActionWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

    long AddCallbackAction(CKelVariant* args, CKelVariant* result);
    long RemoveCallbackAction(CKelVariant* args, CKelVariant* result);
    long RemoveCallbackActions(CKelVariant* args, CKelVariant* result);
    long RemoveAllCallbackActions(CKelVariant* args, CKelVariant* result);

    CKelWindowBase* window_ = nullptr;
    int releaseAfterCall_ = 0;
    int persistent_ = 1;
    unsigned id_;
    std::string name_;
    ActionFactory* factory_ = nullptr;
    WNDPROC previousProc_ = nullptr;
    ActionMethodTable<ActionElement> methods_;
    std::unordered_map<std::string, CKelPtr<ActionCallbackList>> callbacks_;
};

// Base of elements with their own method table; T is the element class itself.
template <class T>
class ActionElementT : public ActionElement {
public:
    long Invoke(const char* method, CKelVariant* args, CKelVariant* result) override
    {
        return InvokeFrom(ownMethods_, method, args, result);
    }

protected:
    BOOL RegisterOwn(std::string_view name, typename ActionMethodTable<T>::Method fn)
    {
        return ownMethods_.Register(name, fn);
    }

private:
    ActionMethodTable<T> ownMethods_;
};
