/*
 * Gives each script-callable element a lower-case method table, a list of callbacks per method
 * name, and optional subclassing of its window. Invoke looks up a method, runs it, and hands its
 * status to Complete, which fires the callbacks hung on that name with the same argument and
 * result variants. The built-in methods registered in the constructor read a callback's address
 * from named children of the argument variant, so scripts can hang and remove callbacks. When a
 * subclassed window gets WM_NCDESTROY, the element restores the window procedure and removes
 * itself from its factory.
 */
#include "action/ActionElement.h"

#include "action/ActionFactory.h"
#include "action/KelObject.h"

#include <algorithm>
#include <vector>

namespace {

// Maps a subclassed HWND back to its element; Subclass sets it and ActionWndProc reads it.
const char kActionWndProp[] = "PROP_NAME_ACTIONWND";

// Module-wide serial; the first element of the process gets 1.
unsigned g_nextElementId = 0;

ActionCallback CallbackFrom(CKelVariant& args)
{
    return ActionCallback(args.Child("callback_modulename").AsString(),
                          args.Child("callback_elementname").AsString(),
                          args.Child("callback_method").AsString(),
                          args.Child("broadcast").AsInt(), args.Child("targetid").AsInt(),
                          args.Child("createalways").AsInt());
}

} // namespace

// Pre-increment makes the first element's id 1, so ids differ from the 0 that Dispatch reads as
// any instance.
ActionElement::ActionElement() : id_(++g_nextElementId)
{
    RegisterMethod("AddCallbackAction", &ActionElement::AddCallbackAction);
    RegisterMethod("RemoveCallbackAction", &ActionElement::RemoveCallbackAction);
    RegisterMethod("RemoveCallbackActions", &ActionElement::RemoveCallbackActions);
    RegisterMethod("RemoveAllCallbackActions", &ActionElement::RemoveAllCallbackActions);
}

ActionElement::~ActionElement()
{
    // Puts the window's original procedure back so messages stop reaching this object.
    Unsubclass();
    callbacks_.clear();
}

long ActionElement::Invoke(const char* method, CKelVariant* args, CKelVariant* result)
{
    // Names match lower-cased, so "Show" and "show" reach the same method; a null name becomes
    // empty and yields E_FAIL.
    std::string name = KelLower(method ? method : "");
    if (name.empty()) return E_FAIL;
    auto fn = methods_.Find(name);
    // An unknown method returns E_NOTIMPL before Complete, so no callbacks fire for it.
    if (!fn) return E_NOTIMPL;
    return Complete(name, (this->*fn)(args, result), args, result);
}

long ActionElement::Complete(std::string_view name, long status, CKelVariant* args,
                             CKelVariant* result)
{
    // Only E_FAIL skips the callbacks; any other status, other error codes included, lets them
    // fire and be replaced by a callback's result.
    if (status == E_FAIL || callbacks_.empty()) return status;
    FireCallbacks(name, args, result, &status);
    return status;
}

void ActionElement::AttachWindow(CKelWindowBase* window)
{
    window_ = window;
    // A window without a handle yet is only stored; Subclass must be called once it has one.
    if (window_ && window_->GetSafeHwnd()) Subclass();
}

BOOL ActionElement::Subclass()
{
    // previousProc_ set means this element already sits in the window's procedure chain, so a
    // second subclass is refused.
    if (previousProc_ || !window_) return FALSE;
    HWND hwnd = window_->GetSafeHwnd();
    if (!hwnd) return FALSE;
    auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ActionWndProc)));
    if (!previous) return FALSE;
    // Without the property ActionWndProc could not find this element, so the original procedure is
    // restored and the subclass abandoned.
    if (!SetPropA(hwnd, kActionWndProp, this)) {
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        return FALSE;
    }
    previousProc_ = previous;
    return TRUE;
}

void ActionElement::Unsubclass()
{
    if (!previousProc_ || !window_) return;
    HWND hwnd = window_->GetSafeHwnd();
    if (!hwnd) return;
    RemovePropA(hwnd, kActionWndProp);
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc_));
    previousProc_ = nullptr;
}

LRESULT CALLBACK ActionElement::ActionWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    auto* element = static_cast<ActionElement*>(GetPropA(hwnd, kActionWndProp));
    if (!element) return 0;
    // Every message other than WM_NCDESTROY passes straight to the previous procedure.
    if (msg != WM_NCDESTROY) return CallWindowProcA(element->previousProc_, hwnd, msg, wparam, lparam);
    // The previous procedure handles WM_NCDESTROY first while the element still exists; its result
    // is saved because RemoveElement may drop the last reference and destroy the element, which
    // must not be touched afterwards.
    const LRESULT kept = CallWindowProcA(element->previousProc_, hwnd, msg, wparam, lparam);
    element->Unsubclass();
    if (ActionFactory* factory = element->factory_) factory->RemoveElement(element);
    return kept;
}

BOOL ActionElement::AddCallback(std::string_view eventMethod, const ActionCallback& callback)
{
    std::string name = KelLower(eventMethod);
    if (name.empty()) return FALSE;
    auto it = callbacks_.find(name);
    if (it == callbacks_.end()) {
        // The list is reference-counted so FireCallbacks can keep it alive if the table entry is
        // erased during a callback.
        CKelPtr<ActionCallbackList> list(new ActionCallbackList{callback});
        callbacks_.emplace(std::move(name), list);
        return TRUE;
    }
    ActionCallbackList& list = *it->second;
    // A callback equal in all six fields to one already hung is ignored, yet the call still
    // returns TRUE.
    if (std::find(list.begin(), list.end(), callback) == list.end()) list.push_back(callback);
    return TRUE;
}

BOOL ActionElement::RemoveCallback(std::string_view eventMethod, const ActionCallback& callback)
{
    std::string name = KelLower(eventMethod);
    if (name.empty()) return FALSE;
    auto it = callbacks_.find(name);
    if (it == callbacks_.end()) return FALSE;
    ActionCallbackList& list = *it->second;
    auto entry = std::find(list.begin(), list.end(), callback);
    if (entry == list.end()) return FALSE;
    list.erase(entry);
    // An emptied list leaves the table, so HasCallbacks turns false once the last callback of
    // every method is gone.
    if (list.empty()) callbacks_.erase(it);
    return TRUE;
}

BOOL ActionElement::RemoveCallbacks(std::string_view eventMethod)
{
    std::string name = KelLower(eventMethod);
    if (name.empty()) return FALSE;
    return callbacks_.erase(name) ? TRUE : FALSE;
}

void ActionElement::RemoveAllCallbacks()
{
    callbacks_.clear();
}

BOOL ActionElement::FireCallbacks(std::string_view eventMethod, CKelVariant* args,
                                  CKelVariant* result, long* status)
{
    std::string name = KelLower(eventMethod);
    if (name.empty()) return FALSE;
    auto it = callbacks_.find(name);
    // No callbacks for this name counts as success, and *status keeps the method's own result.
    if (it == callbacks_.end()) return TRUE;
    // The counted reference keeps the list alive while callbacks change the
    // table. Firing walks a snapshot; an entry that a callback removed from the
    // live list in the meantime is skipped, so nothing fires after its removal.
    CKelPtr<ActionCallbackList> list = it->second;
    const std::vector<ActionCallback> snapshot(list->begin(), list->end());
    // Each fired callback overwrites *status: with two callbacks returning S_OK then E_ABORT, the
    // call returns E_ABORT.
    for (const ActionCallback& callback : snapshot) {
        if (std::find(list->begin(), list->end(), callback) == list->end()) continue;
        *status = callback.Fire(args, result);
    }
    return TRUE;
}

long ActionElement::AddCallbackAction(CKelVariant* args, CKelVariant*)
{
    CKelVariant scratch;
    CKelVariant& in = ArgsOf(args, scratch);
    // The callback is hung on the method named by event_method; a FALSE from AddCallback becomes
    // E_FAIL.
    return AddCallback(in.Child("event_method").AsString(), CallbackFrom(in)) ? S_OK : E_FAIL;
}

long ActionElement::RemoveCallbackAction(CKelVariant* args, CKelVariant*)
{
    CKelVariant scratch;
    CKelVariant& in = ArgsOf(args, scratch);
    // Removes only a callback equal in all six fields to the one the argument describes.
    return RemoveCallback(in.Child("event_method").AsString(), CallbackFrom(in)) ? S_OK : E_FAIL;
}

long ActionElement::RemoveCallbackActions(CKelVariant* args, CKelVariant*)
{
    CKelVariant scratch;
    CKelVariant& in = ArgsOf(args, scratch);
    // Drops every callback of one event method; E_FAIL when that method had none.
    return RemoveCallbacks(in.Child("event_method").AsString()) ? S_OK : E_FAIL;
}

long ActionElement::RemoveAllCallbackActions(CKelVariant*, CKelVariant*)
{
    RemoveAllCallbacks();
    return S_OK;
}
