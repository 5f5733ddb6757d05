/*
 * The drop-down list that CKelComboBox shows in place of the standard one. CreateDropDown links it
 * to the combo box, makes the window with its notifications going there, and adds the one column
 * that SpanColumn keeps as wide as the list area after each resize. A row is lit by hover while
 * some row is hot, else by selection, and is drawn with the selected look. Keys and presses become
 * calls on the combo box: Choose for a new row, ShowDropDown(false) for Return or Escape, and
 * OnDropDownLostFocus when the shown list loses focus.
 */
#include "controls/KelComboListCtrl.h"

#include "controls/KelComboBox.h"

BOOL CKelComboListCtrl::CreateDropDown(CKelComboBox& combo)
{
    combo_ = &combo;
    const RECT none{0, 0, 0, 0};
    // The list starts with no size; the column is spanned on each later WM_SIZE.
    if (!CreateList(WS_EX_TOOLWINDOW, kStyle, none, combo.GetSafeHwnd(), 0)) return FALSE;
    SetNotifyWindow(combo.GetSafeHwnd());
    AddColumn(0);
    return TRUE;
}

void CKelComboListCtrl::SpanColumn()
{
    const RECT area = GetListArea();
    const int width = area.right - area.left;
    if (GetColumnCount() > 0 && GetColumnWidth(0) != width) SetColumnWidth(0, width);
}

bool CKelComboListCtrl::IsLit(const Row& row) const
{
    // Only one row looks lit: the hot one while the pointer is on a row, otherwise the selected
    // one.
    return GetHotRow() >= 0 ? (row.state & LCIS_HOT) != 0 : (row.state & LCIS_SELECTED) != 0;
}

COLORREF CKelComboListCtrl::RowTextColour(const Row& row) const
{
    return IsLit(row) ? litText_ : CLR_INVALID;
}

void CKelComboListCtrl::DrawRowBack(HDC dc, const RECT& rect, const Row& row) const
{
    const bool lit = IsLit(row);
    Row look;
    look.image = row.image;
    // The real state is replaced, so only the selected look, plus focused for rows with an image,
    // reaches the base drawing.
    look.state = lit ? static_cast<UINT>(LCIS_SELECTED) | (row.image ? static_cast<UINT>(LCIS_FOCUSED) : 0U) : 0U;
    CKelListCtrl::DrawRowBack(dc, rect, look);
}

void CKelComboListCtrl::OnKeyDown(UINT key)
{
    switch (key) {
    case VK_RETURN:
    case VK_ESCAPE:
        combo_->ShowDropDown(false);
        break;
    case VK_F4:
        ::SendMessageA(combo_->GetSafeHwnd(), WM_KEYDOWN, key, 0);
        break;
    case VK_UP:
    case VK_DOWN: {
        const int before = GetSelectedRow();
        CKelListCtrl::WindowProc(WM_KEYDOWN, key, 0);
        const int after = GetSelectedRow();
        // Only a real move reaches the combo box, and with close false, so arrows change the
        // choice while the list stays open.
        if (after >= 0 && after != before) combo_->Choose(after, false);
        break;
    }
    default:
        CKelListCtrl::WindowProc(WM_KEYDOWN, key, 0);
        break;
    }
}

LRESULT CKelComboListCtrl::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    // Until CreateDropDown has run, the window behaves as a plain CKelListCtrl.
    if (!combo_) return CKelListCtrl::WindowProc(msg, wparam, lparam);
    switch (msg) {
    case WM_SIZE: {
        const LRESULT result = CKelListCtrl::WindowProc(msg, wparam, lparam);
        SpanColumn();
        return result;
    }
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wparam));
        return 0;
    case WM_LBUTTONDOWN: {
        const HWND hwnd = GetSafeHwnd();
        CKelListCtrl::WindowProc(msg, wparam, lparam);
        // The base handling may destroy the window; a changed handle means nothing more of this
        // object is touched.
        if (GetSafeHwnd() != hwnd) return 0;
        // A press on a row marks it pressed and selected; one beside the rows does not.
        const int row = GetSelectedRow();
        // The last thing done here: the choice may end the combo box.
        if (row >= 0 && (GetState(row) & LCIS_PRESSED)) combo_->Choose(row, true);
        return 0;
    }
    case WM_KILLFOCUS:
        // A focus loss while hidden is ignored.
        if (IsWindowVisible(GetSafeHwnd())) combo_->OnDropDownLostFocus(reinterpret_cast<HWND>(wparam));
        break;
    case WM_MOUSEACTIVATE:
        // The drop-down takes the focus itself when it shows.
        return MA_NOACTIVATE;
    default:
        break;
    }
    return CKelListCtrl::WindowProc(msg, wparam, lparam);
}
