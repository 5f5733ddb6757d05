/*
 * Keeps, per module, the creators of element classes and the live instances of each element name,
 * and routes calls to them. Register fills the creator table; CreateElement, CreateAndAdd and
 * GetOrCreate make instances and file them under their lower-case name; Dispatch picks the
 * instances for a call, invokes the method on each and drops those nothing else keeps. One
 * critical section guards both tables, and the Locked helpers expect it held and a lower-case
 * name. lastName_ and lastList_ cache the list of the last call and are cleared whenever a name's
 * entry is added or erased.
 */
#include "action/ActionFactory.h"

#include "action/ActionManager.h"

#include <algorithm>
#include <iterator>
#include <vector>

ActionFactory::ActionFactory()
{
    elements_.reserve(100);
    creators_.reserve(100);
}

ActionFactory::~ActionFactory()
{
    // Instances first: their destructors may still reach this factory.
    lastList_.Reset();
    // The table is moved out before clearing, so element destructors that call RemoveElement
    // search the member table rather than the one being torn down.
    auto elements = std::move(elements_);
    elements.clear();
    creators_.clear();
    app_.reset();
}

BOOL ActionFactory::Register(std::string_view name, ActionElementCreator creator)
{
    CKelLockGuard guard(lock_);
    std::string key = KelLower(name);
    if (key.empty()) return FALSE;
    // A second creator for the same name replaces the first.
    creators_[std::move(key)] = creator;
    return TRUE;
}

BOOL ActionFactory::SetAppClass(const CKelRuntimeClass* appClass)
{
    appClass_ = appClass;
    return appClass_ != nullptr;
}

BOOL ActionFactory::CreateApp()
{
    if (!appClass_) return FALSE;
    // The old app object is destroyed before the new one is made, so two never exist at once.
    app_.reset();
    app_.reset(appClass_->CreateObject());
    return app_ != nullptr;
}

BOOL ActionFactory::Enumerate(ActionEnumCallback callback, void* context)
{
    CKelLockGuard guard(lock_);
    // Names reach the callback lower-cased, as stored, while the lock is held.
    if (callback)
        for (const auto& [name, creator] : creators_) callback(name.c_str(), context);
    return TRUE;
}

CKelPtr<ActionElement> ActionFactory::CreateElement(std::string_view name)
{
    CKelLockGuard guard(lock_);
    CKelPtr<ActionElement> element;
    auto it = creators_.find(KelLower(name));
    // A name with no creator, or with a null creator, yields an empty pointer.
    if (it == creators_.end() || !it->second) return element;
    element.Reset(it->second());
    // The back-pointer lets the element remove itself when its window is destroyed.
    if (element) element->SetFactory(this);
    return element;
}

ActionElement* ActionFactory::CreateAndAdd(std::string_view name)
{
    CKelLockGuard guard(lock_);
    CKelPtr<ActionElement> element = CreateElement(name);
    if (!element) return nullptr;
    std::string key = KelLower(name);
    auto it = elements_.find(key);
    if (it == elements_.end()) {
        // A new name entry invalidates the cached list; appending to an existing list keeps the
        // cache valid, as the list object stays the same.
        lastList_.Reset();
        it = elements_.emplace(std::move(key), CKelPtr<ActionElementList>(new ActionElementList)).first;
    }
    // Each call adds a further instance, even when instances of this name already exist.
    it->second->push_back(element);
    return element.Get();
}

CKelPtr<ActionElementList> ActionFactory::FindLocked(std::string_view name)
{
    // Callers pass an already lower-cased name; the transparent hash and equal_to<> let a
    // string_view search without building a string.
    auto it = elements_.find(name);
    return it == elements_.end() ? CKelPtr<ActionElementList>() : it->second;
}

CKelPtr<ActionElementList> ActionFactory::FindElements(std::string_view name)
{
    CKelLockGuard guard(lock_);
    return FindLocked(CKelLowerName(name));
}

CKelPtr<ActionElementList> ActionFactory::GetOrCreateLocked(std::string_view name, int createAlways)
{
    CKelPtr<ActionElementList> list = FindLocked(name);
    if (list) {
        // With createAlways an existing list gains one fresh instance before it is returned.
        if (createAlways) {
            CKelPtr<ActionElement> element = CreateElement(name);
            if (element) list->push_back(element);
        }
        return list;
    }
    CKelPtr<ActionElement> element = CreateElement(name);
    if (!element) return list;
    list.Reset(new ActionElementList{element});
    lastList_.Reset();
    elements_.emplace(std::string(name), list);
    return list;
}

CKelPtr<ActionElementList> ActionFactory::GetOrCreate(std::string_view name, int createAlways)
{
    CKelLockGuard guard(lock_);
    return GetOrCreateLocked(KelLower(name), createAlways);
}

long ActionFactory::Dispatch(const char* element, const char* method, CKelVariant* args,
                             CKelVariant* result, int broadcast, unsigned targetId, int createAlways)
{
    CKelLockGuard guard(lock_);
    const std::string_view given = element ? element : "";
    CKelPtr<ActionElementList> list;
    // The cache is keyed by the name exactly as given, so "Grid" after "grid" misses and refills
    // it; createAlways skips it because it must create an instance.
    if (!createAlways && lastList_ && lastName_ == given) {
        list = lastList_;
    } else {
        const CKelLowerName name(given);
        // broadcast 1 reaches only existing instances and never creates one; any other value
        // creates the first instance on demand.
        list = broadcast == 1 ? FindLocked(name) : GetOrCreateLocked(name, createAlways);
        if (!list) return E_NOTIMPL;
        lastName_.assign(given);
        lastList_ = list;
    }

    // Methods may add or remove instances of this name while we walk. Most
    // names have one instance: the snapshot lives on the stack then.
    CKelPtr<ActionElement> inlineSnapshot[4];
    std::vector<CKelPtr<ActionElement>> heapSnapshot;
    CKelPtr<ActionElement>* snapshot = inlineSnapshot;
    const size_t count = list->size();
    // For example six instances exceed the four inline slots, so the snapshot moves to a six-entry
    // vector.
    if (count > std::size(inlineSnapshot)) {
        heapSnapshot.resize(count);
        snapshot = heapSnapshot.data();
    }
    std::copy(list->begin(), list->end(), snapshot);

    long status = 0;
    for (size_t i = 0; i < count; ++i) {
        const CKelPtr<ActionElement>& entry = snapshot[i];
        CKelPtr<ActionElement> current = entry;
        // A nonzero targetId limits the call to the instance with that id; 0 calls all of them.
        if (targetId != 0 && targetId != current->GetID()) continue;
        // Results are ORed, so one failing instance among succeeding ones leaves its error bits in
        // the returned status.
        status |= current->Invoke(method, args, result);
        // List, snapshot and this local copy: nobody else holds it.
        if (current.UseCount() != 3) continue;
        // An element a method already took out of the list has a count of 2 and is skipped above.
        // Otherwise: released-after-call always goes; under broadcast the rest stay; else an
        // element goes only when it is not persistent, has no window and has no callbacks.
        bool remove;
        if (current->ReleaseAfterCall()) remove = true;
        else if (broadcast) remove = false;
        else remove = !current->IsPersistent() && !current->HasWindow() && !current->HasCallbacks();
        if (remove) RemoveElement(current.Get());
    }
    // With no instance matching targetId nothing runs and 0 is returned.
    return status;
}

BOOL ActionFactory::RemoveElement(ActionElement* element)
{
    if (!element) return FALSE;
    CKelLockGuard guard(lock_);
    // Looked up by the element's stored name, which SetName lower-cases.
    auto it = elements_.find(element->GetName());
    if (it == elements_.end()) return FALSE;
    // Keep the list alive until we are done: dropping the last entry may run
    // the element's destructor, which may call back into this factory.
    CKelPtr<ActionElementList> list = it->second;
    for (auto entry = list->begin(); entry != list->end(); ++entry) {
        if (entry->Get() != element) continue;
        // The only entry of its name takes the whole name entry, and the cached list, with it.
        if (list->size() < 2) {
            lastList_.Reset();
            elements_.erase(it);
        } else {
            list->erase(entry);
        }
        return TRUE;
    }
    return FALSE;
}

long CallAction(const char* element, const char* method, CKelVariant* args, CKelVariant* result,
                const char* module, int broadcast, unsigned targetId, int createAlways)
{
    // Unlike ActionCallback::Fire, which returns E_ABORT, a missing manager yields 0 here.
    ActionManager* manager = ActionFactory::Instance()->GetManager();
    if (!manager) return 0;
    return manager->CallAction(module, element, method, args, result, broadcast, targetId,
                               createAlways);
}
