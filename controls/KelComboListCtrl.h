#pragma once
#include "controls/KelListCtrl.h"

#include <windows.h>

class CKelComboBox;

// The drop-down of a CKelComboBox: a popup list made for the combo box (its
// owner is the combo box's top-level window, since a child owns no popups;
// its notifications go to the combo box, which destroys it with itself), no
// header, one column always as wide as the list, one row per item. The row
// under the pointer is hot and drawn selected; a click on a row, Enter,
// Escape and F4 close the drop-down through the combo box, Up and Down choose
// the next row while it stays open, and losing the focus to a window outside
// the combo box closes it.
class CKelComboListCtrl : public CKelListCtrl {
public:
    static constexpr DWORD kStyle = WS_POPUP | WS_BORDER | LCS_NOCOLUMNHEADER | LCS_AUTOVSCROLL;

    // Hidden until the combo box shows it.
    BOOL CreateDropDown(CKelComboBox& combo);

    // The column as wide as the list area, after the vertical bar came or went.
    void SpanColumn();
    // The texts of the row drawn selected; CLR_INVALID keeps their own.
    void SetLitTextColour(COLORREF colour) { litText_ = colour; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;
    void DrawRowBack(HDC dc, const RECT& rect, const Row& row) const override;
    COLORREF RowTextColour(const Row& row) const override;

private:
    // The row under the pointer, or the selected one while the pointer is elsewhere.
    bool IsLit(const Row& row) const;
    void OnKeyDown(UINT key);

    CKelComboBox* combo_ = nullptr;
    COLORREF litText_ = CLR_INVALID;
};
