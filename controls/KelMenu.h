#pragma once
#include "controls/KelMenuData.h"
#include "controls/KelMenuImages.h"
#include "wnd/KelMenu.h"
#include "xml/XmlMenuDescriptor.h"

#include <windows.h>

#include <memory>
#include <vector>

// MF_ bits of this system, kept in the item records and never given to
// Windows: the item becomes the checked radio item of its own range, or the
// menu's default item.
constexpr UINT KEL_MF_RADIOCHECK = 0x10000;
constexpr UINT KEL_MF_DEFAULTITEM = 0x20000;

// The two looks of owner-drawn menus.
enum KelMenuLook { MENU_LOOK_CLASSIC = 0, MENU_LOOK_XP = 1 };

// How every menu of the process looks: one set for all menus, written by each
// menu build, so the last build decides for the menus already built too.
struct CKelMenuSettings {
    int look = MENU_LOOK_XP;
    XmlMenuColors colours = XmlMenuContainer::DefaultColors();
    SIZE imageSize{16, 15};

    static CKelMenuSettings& Get();
};

// A menu whose items are all owner-drawn from records it owns, in the colours
// and look of CKelMenuSettings, with icons from a shared CKelMenuImages. It
// owns the menu objects of its sub-menus as well.
class CKelMenu : public CKelMenuObject {
public:
    CKelMenu() = default;
    ~CKelMenu() override;

    // The icons items are appended with (null: none).
    void SetImages(std::shared_ptr<const CKelMenuImages> images) { images_ = std::move(images); }
    const std::shared_ptr<const CKelMenuImages>& GetImages() const { return images_; }

    // Appends an owner-drawn item; text is in the resources' code page and
    // may hold a tab before the accelerator. An id of 0 makes a separator.
    // Ids beyond 0xFFFF are refused: WM_COMMAND carries 16 bits. An image
    // index outside the icons gives no image. FALSE when nothing was added.
    BOOL AppendItem(const char* text, UINT flags, UINT id, int imageIndex);
    // Appends sub as a popup item; this menu owns it from then on, appended or
    // not.
    BOOL AppendSubMenu(std::unique_ptr<CKelMenu> sub, const char* text, UINT flags, int imageIndex);

    void MeasureItem(MEASUREITEMSTRUCT* measure) override;
    void DrawItem(DRAWITEMSTRUCT* draw) override;

    int GetRecordCount() const { return static_cast<int>(items_.size()); }
    const CKelMenuData* GetRecord(int i) const;
    int GetSubMenuCount() const { return static_cast<int>(subMenus_.size()); }

    // Each channel moved toward 255 (lighten) or 0 (darken) by the fraction
    // f; c unchanged unless 0 < f <= 1.
    static COLORREF Lighten(COLORREF c, double f);
    static COLORREF Darken(COLORREF c, double f);

private:
    BOOL Append(std::wstring text, UINT flags, UINT_PTR id, int imageIndex);

    std::vector<std::unique_ptr<CKelMenuData>> items_;
    std::vector<std::unique_ptr<CKelMenu>> subMenus_;
    std::shared_ptr<const CKelMenuImages> images_;
};
