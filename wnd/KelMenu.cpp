/*
 * Keeps one CKelMenuObject per HMENU in a process-wide map guarded by a lock, so the window layer
 * can route owner-draw messages to menu objects. Attach and Detach add and remove map entries.
 * DestroyMenu first releases the objects of nested sub-menus, because the system destroys those
 * handles together with their parent menu. TrackPopupMenu records the tracked popup per thread for
 * GetTrackingMenu. FindItemOwner searches a root menu tree, then the popups this thread's menu
 * windows show.
 */
#include "wnd/KelMenu.h"

#include "action/KelLock.h"

#include <unordered_map>
#include <vector>

namespace {

// The module's menu objects by handle.
struct MenuMap {
    // Guards the menus map, because lookups and updates may come from any thread.
    CKelCriticalSection lock;
    std::unordered_map<HMENU, CKelMenuObject*> menus;

    static MenuMap& Get()
    {
        static MenuMap map;
        return map;
    }
};

struct TrackingRecord {
    HWND window = nullptr;
    HMENU menu = nullptr;
};

// Per thread, so GetTrackingMenu on another thread never sees this thread's popup.
thread_local TrackingRecord t_tracking;

// Walks stop at this depth: no real menu nests deeper, and a damaged tree
// must not exhaust the stack.
constexpr int kMaxMenuDepth = 32;

// The menu, root or below it, that directly holds the item; null when none.
HMENU FindItemMenu(HMENU menu, UINT id, ULONG_PTR data, int depth)
{
    // Depth 0 is the root, so menus down to depth 32 are searched.
    if (depth > kMaxMenuDepth) return nullptr;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        // The id also matches an item whose sub-menu handle equals it, so a sub-menu's item can be
        // found by its handle.
        const bool sameId = info.wID == id || (info.hSubMenu && reinterpret_cast<UINT_PTR>(info.hSubMenu) == id);
        // The search is depth-first, and the first menu holding a matching item wins.
        if (sameId && info.dwItemData == data) return menu;
        if (!info.hSubMenu) continue;
        if (HMENU inner = FindItemMenu(info.hSubMenu, id, data, depth + 1)) return inner;
    }
    return nullptr;
}

BOOL CALLBACK CollectPopupMenu(HWND hwnd, LPARAM found)
{
    // Eight chars hold "#32768" and its terminator. Longer class names come back cut to seven
    // chars, and those can never compare equal.
    char className[8] = {};
    GetClassNameA(hwnd, className, sizeof className);
    if (lstrcmpA(className, "#32768") != 0) return TRUE;
    // MN_GETHMENU asks the popup window for the menu it shows; windows that return no menu are
    // skipped.
    if (auto menu = reinterpret_cast<HMENU>(SendMessageA(hwnd, MN_GETHMENU, 0, 0)))
        reinterpret_cast<std::vector<HMENU>*>(found)->push_back(menu);
    return TRUE;
}

// The menus this thread's popup menu windows show (class "#32768"). They
// exist, hidden, while their items are measured.
std::vector<HMENU> ShownPopups()
{
    std::vector<HMENU> menus;
    EnumThreadWindows(GetCurrentThreadId(), CollectPopupMenu, reinterpret_cast<LPARAM>(&menus));
    return menus;
}

// Lets go of the objects of every sub-menu below menu.
void ForgetSubMenus(HMENU menu, int depth)
{
    if (depth > kMaxMenuDepth) return;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        HMENU sub = GetSubMenu(menu, i);
        if (!sub) continue;
        // Deeper levels are released before their parent sub-menu, so every nested object is found
        // while its parent's handle is still mapped.
        ForgetSubMenus(sub, depth + 1);
        if (CKelMenuObject* object = CKelMenuObject::FromHandlePermanent(sub)) object->Detach();
    }
}

} // namespace

CKelMenuObject::~CKelMenuObject()
{
    // Destroys an attached menu; a detached object has nothing to destroy.
    DestroyMenu();
}

BOOL CKelMenuObject::CreateMenu()
{
    // Refuses when a menu is already held, so an owned handle is never replaced.
    return !menu_ && Adopt(::CreateMenu());
}

BOOL CKelMenuObject::CreatePopupMenu()
{
    return !menu_ && Adopt(::CreatePopupMenu());
}

BOOL CKelMenuObject::Adopt(HMENU menu)
{
    if (!menu) return FALSE;
    // Attach fails when the handle is already mapped to another object. The fresh menu is then
    // destroyed so it does not leak.
    if (Attach(menu)) return TRUE;
    ::DestroyMenu(menu);
    return FALSE;
}

BOOL CKelMenuObject::DestroyMenu()
{
    if (!menu_) return FALSE;
    // The system destroys sub-menus along with their parent, so their objects are released first
    // and the map keeps no handle that is about to die.
    ForgetSubMenus(menu_, 0);
    HMENU menu = Detach();
    return ::DestroyMenu(menu);
}

BOOL CKelMenuObject::Attach(HMENU menu)
{
    if (menu_ || !IsMenu(menu)) return FALSE;
    MenuMap& map = MenuMap::Get();
    CKelLockGuard guard(map.lock);
    // A handle maps to at most one object, and emplace fails for a duplicate.
    if (!map.menus.emplace(menu, this).second) return FALSE;
    menu_ = menu;
    return TRUE;
}

HMENU CKelMenuObject::Detach()
{
    HMENU menu = menu_;
    if (!menu) return nullptr;
    MenuMap& map = MenuMap::Get();
    CKelLockGuard guard(map.lock);
    map.menus.erase(menu);
    menu_ = nullptr;
    return menu;
}

BOOL CKelMenuObject::AppendMenu(UINT flags, UINT_PTR id, LPCSTR item)
{
    return menu_ ? ::AppendMenuA(menu_, flags, id, item) : FALSE;
}

BOOL CKelMenuObject::TrackPopupMenu(UINT flags, int x, int y, HWND hwnd, const RECT* exclude)
{
    if (!menu_) return FALSE;
    // Restored however the call ends: popups may be tracked from inside a
    // tracked popup's handlers.
    struct Scope {
        // Copies this thread's current record, which is the outer popup's when calls nest.
        TrackingRecord outer = t_tracking;
        ~Scope() { t_tracking = outer; }
    } scope;
    t_tracking = {hwnd, menu_};
    // The record stays set until this returns, because TrackPopupMenu does not return until the
    // menu closes.
    return ::TrackPopupMenu(menu_, flags, x, y, 0, hwnd, exclude);
}

void CKelMenuObject::MeasureItem(MEASUREITEMSTRUCT*) {}

void CKelMenuObject::DrawItem(DRAWITEMSTRUCT*) {}

CKelMenuObject* CKelMenuObject::FromHandlePermanent(HMENU menu)
{
    if (!menu) return nullptr;
    MenuMap& map = MenuMap::Get();
    CKelLockGuard guard(map.lock);
    auto it = map.menus.find(menu);
    return it == map.menus.end() ? nullptr : it->second;
}

HMENU CKelMenuObject::GetTrackingMenu(HWND hwnd)
{
    // The record belongs to this thread, so a query from another thread always gets null.
    return hwnd && t_tracking.window == hwnd ? t_tracking.menu : nullptr;
}

CKelMenuObject* CKelMenuObject::FindItemOwner(HMENU root, UINT id, ULONG_PTR data)
{
    if (root && IsMenu(root)) {
        // A null from FindItemMenu also makes FromHandlePermanent return null, and the popup
        // search below then runs.
        if (CKelMenuObject* owner = FromHandlePermanent(FindItemMenu(root, id, data, 0))) return owner;
    }
    for (HMENU shown : ShownPopups()) {
        // Skips the root, which was already searched, and handles that are no longer menus.
        if (shown == root || !IsMenu(shown)) continue;
        if (CKelMenuObject* owner = FromHandlePermanent(FindItemMenu(shown, id, data, 0))) return owner;
    }
    return nullptr;
}
