#pragma once
#include "action/KelObject.h"

#include <windows.h>

// CKelMenuObject: one C++ object per menu, for owner-drawn menus. The object
// owns its HMENU (destroyed with the object unless detached) and is found from
// the handle through a per-module map, so the window layer can hand
// WM_DRAWITEM and WM_MEASUREITEM of menu items to the menu they belong to.
class CKelMenuObject : public CKelObject {
public:
    CKelMenuObject() = default;
    ~CKelMenuObject() override;
    CKelMenuObject(const CKelMenuObject&) = delete;
    CKelMenuObject& operator=(const CKelMenuObject&) = delete;

    // A new menu bar or popup menu for an object that holds none yet.
    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    // Destroys the menu with its sub-menus; objects of those sub-menus are let
    // go too, so the map keeps no dead handle.
    BOOL DestroyMenu();

    // Maps an existing menu to this object, which then owns it.
    BOOL Attach(HMENU menu);
    // Lets go of the menu without destroying it.
    HMENU Detach();
    HMENU GetSafeHmenu() const { return menu_; }

    // For an owner-drawn item, item is the item data the draw and measure
    // messages carry.
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCSTR item = nullptr);

    // Shows the menu as a popup for hwnd. While the call runs this menu is the
    // popup tracked for hwnd (GetTrackingMenu); a nested call restores the
    // outer record when it returns. The result is TrackPopupMenu's (the
    // chosen command with TPM_RETURNCMD).
    BOOL TrackPopupMenu(UINT flags, int x, int y, HWND hwnd, const RECT* exclude = nullptr);

    // Owner-draw handlers of the items of this menu.
    virtual void MeasureItem(MEASUREITEMSTRUCT* measure);
    virtual void DrawItem(DRAWITEMSTRUCT* draw);

    // The object attached to menu, or null.
    static CKelMenuObject* FromHandlePermanent(HMENU menu);
    // The menu this thread is tracking as a popup for hwnd, or null when hwnd
    // is not the tracking window.
    static HMENU GetTrackingMenu(HWND hwnd);
    // The object of the menu, root or nested below it, that holds the item
    // with this id and item data (a sub-menu's item carries the sub-menu's
    // handle as id); null when that menu has no object or no menu holds it.
    // When root does not hold it, the popups this thread's menu windows show
    // are searched: the application may track a popup itself.
    static CKelMenuObject* FindItemOwner(HMENU root, UINT id, ULONG_PTR data);

private:
    // Attaches a new menu, destroying it when that fails.
    BOOL Adopt(HMENU menu);

    HMENU menu_ = nullptr;
};
