#pragma once
#include "action/KelFont.h"
#include "action/KelPtr.h"
#include "controls/KelClickSound.h"
#include "controls/KelComboEdit.h"
#include "controls/KelComboListCtrl.h"
#include "controls/KelDrawText.h"
#include "controls/KelImageStrip.h"
#include "services/KelColorSet.h"
#include "services/KelImage.h"
#include "wnd/KelWindow.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

// A standard COMBOBOX (CBS_DROPDOWN or CBS_DROPDOWNLIST) that paints its own
// face (a face image or the colour set, and a four-frame drop button) and
// drops a CKelComboListCtrl instead of its own list. The item messages
// (CB_ADDSTRING, CB_GETCOUNT, CB_GETCURSEL, CB_GETLBTEXT, CB_GETLBTEXTLEN,
// CB_FINDSTRING...) answer from that list, so callers see one set of items.
// A choice in the drop-down posts CBN_SELCHANGE to the parent. CBS_SIMPLE,
// or a drop-down that cannot be made, leaves the standard control as it is.
class CKelComboBox : public CKelWindow, public CKelDrawText {
public:
    static constexpr UINT WM_IMAGE_READY = WM_USER + 1000;
    static constexpr int kDefaultDropHeight = 80;
    static constexpr int kDefaultItemHeight = 16;
    // With a face image the text leaves these at the sides for its frame
    // and the drop button.
    static constexpr int kFaceTextLeft = 2;
    static constexpr int kFaceTextRight = 18;
    static constexpr int kTextIndent = 3;
    static constexpr UINT_PTR kHoverTimer = 1;
    static constexpr UINT kHoverCheckMs = 50;

    CKelComboBox();
    ~CKelComboBox() override;

    // Always a child of parent; the window keeps the height of rect.
    BOOL CreateCombo(DWORD style, const RECT& rect, HWND parent, UINT id);

    // The face and the drop button's four-frame strip (normal, hover,
    // pressed, disabled); either may be empty.
    void SetImages(CKelPtr<CKelImage> face, CKelPtr<CKelImage> dropButton);
    void SetClickSound(std::string sound) { clickSound_.Set(std::move(sound)); }
    void SetColors(const CKelColorSet& colors);
    void SetScrollSkins(CKelScrollSkin vertical, CKelScrollSkin horizontal);
    // The drop-down is never taller than this.
    void SetMaxDropHeight(int height);
    // The height of items added from now on.
    void SetItemHeight(int height);

    // An item of one text in the combo box's font and text colour: its index.
    // At the end, or where it sorts when the style has CBS_SORT.
    int AddString(const std::string& text);
    // At index (-1: the end), sorted or not: its index, or CB_ERR.
    int InsertString(int index, const std::string& text);
    // The rows left, or CB_ERR when there is no such row.
    int DeleteString(int index);
    // The text of the item's first text or link element.
    std::optional<std::string> GetItemText(int index) const;
    // The first item after `after` (wrapping; -1 searches all) whose text
    // begins with text, or equals it when exact, ignoring case; -1 for none.
    int FindString(int after, const std::string& text, bool exact) const;
    int GetCount() const;
    int GetCurSel() const { return selected_; }
    // The text on the face: the edit's, else the chosen item's.
    std::string GetShownText() const;
    // The item shown in the face; -1 shows none. False for another index.
    bool Select(int index);

    bool ShowDropDown(bool show);
    bool IsDroppedDown() const;
    bool IsHot() const { return hot_; }
    // The pointer is over the combo box or its edit: the hover look, until
    // it leaves the window.
    void TrackHover();

    // Null once their windows are gone (or for styles without them).
    CKelComboListCtrl* GetList() const;
    CKelComboEdit* GetEdit() const;

    // The drop-down's choice: closed when asked (a click), then the row
    // selected and CBN_SELCHANGE posted.
    void Choose(int row, bool close);
    // The drop-down lost the focus to another window: it closes and the
    // focus stays where it went.
    void OnDropDownLostFocus(HWND to);

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;

private:
    enum Look { kNormal, kHover, kPressed, kDisabled };

    bool HasList() const { return GetList() != nullptr; }
    void KeepHeight(int height);
    // The standard control's handling of a message after which it sizes
    // itself to its selection field: the window keeps its height instead.
    LRESULT StandardResize(UINT msg, WPARAM wparam, LPARAM lparam);
    // The item messages while the list holds the items.
    std::optional<LRESULT> OnItemMessage(UINT msg, WPARAM wparam, LPARAM lparam);
    std::optional<LRESULT> OnTextMessage(UINT msg, WPARAM wparam, LPARAM lparam);
    void Hide(bool returnFocus);
    void OnButtonDown();
    bool OnKey(UINT key);
    void SetShownText(const std::string& text);
    HFONT CurrentFont() const;
    // The font of the items the combo box adds: its own, made once per font.
    CKelPtr<CKelFont> ItemFont();
    void NotifySelChange() const;
    // WM_COMMAND with code to the parent, sent: a CBN_DROPDOWN handler may
    // fill the list before it shows.
    void NotifyParent(UINT code) const;
    // Where text goes among the items, compared as the system sorts them.
    int SortedIndex(const std::string& text) const;
    void StopHover();
    Look CurrentLook() const;
    void Invalidate() const;
    void Paint(HDC dc, const RECT& client);
    void PaintFace(HDC dc, const RECT& client, Look look, RECT& text) const;
    void PaintText(HDC dc, RECT text, Look look);

    HWND dropDown_ = nullptr;
    HWND edit_ = nullptr;
    CKelColorSet colors_;
    COLORREF textColour_;
    CKelPtr<CKelImage> face_;
    CKelImageStrip button_;
    CKelClickSound clickSound_;
    CKelPtr<CKelFont> itemFont_;
    // The shown item's text while there is no edit to hold it.
    std::string text_;
    int selected_ = -1;
    int maxDropHeight_ = kDefaultDropHeight;
    int itemHeight_ = kDefaultItemHeight;
    bool hot_ = false;
    bool pressed_ = false;
    // A press that activates the window while the drop-down is open only
    // closes it: the activation has closed it before the press arrives.
    bool closeOnPress_ = false;
    bool sorted_ = false;
    // The height the window was last given by others than the standard control.
    int height_ = 0;
    bool inStandardSize_ = false;
};
