/*
 * Skins a standard COMBOBOX: for drop-down styles it builds its own popup list and, for
 * CBS_DROPDOWN, wraps the standard edit, holding both only by handle and looking them up on each
 * use. WindowProc answers the CB_ item messages from that list, the text messages from text_ when
 * there is no edit, paints the face off screen, and handles the mouse, keys and a hover timer
 * itself. selected_, text_, hot_, pressed_, closeOnPress_ and height_ are the state these paths
 * share. Anything that may reach the parent synchronously runs under UseGuard and is followed by a
 * check that the handle and list are still there, because the parent may destroy the combo box
 * meanwhile. A CBS_SIMPLE box, or one whose list failed to be made, is left to the standard
 * control.
 */
#include "controls/KelComboBox.h"

#include "action/KelGdiHandle.h"
#include "action/KelString.h"
#include "controls/KelMemDC.h"
#include "services/KelDraw.h"
#include "wnd/KelDC.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    const CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, brush.Get());
}

// Until a definition gives its colours: the system's.
CKelColorSet SystemColours()
{
    CKelColorSet colours{};
    const struct {
        KelColor colour;
        int system;
    } kMap[] = {
        {UI_COLOR_FACE3D, COLOR_BTNFACE},         {UI_COLOR_SHADOW3D, COLOR_BTNSHADOW},
        {UI_COLOR_DKSHADOW3D, COLOR_3DDKSHADOW},  {UI_COLOR_WINDOW, COLOR_WINDOW},
        {UI_COLOR_TEXT, COLOR_WINDOWTEXT},        {UI_COLOR_HIGHLIGHT, COLOR_HIGHLIGHT},
        {UI_COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHTTEXT}, {UI_COLOR_ACTIVATE, COLOR_HIGHLIGHT},
        {UI_COLOR_HOVER, COLOR_HOTLIGHT},
    };
    for (const auto& entry : kMap) colours[entry.colour] = GetSysColor(entry.system);
    return colours;
}

// The combo box's font, or the GUI font while it has none.
HFONT FontOrDefault(HFONT font)
{
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Only the first prefix.size() characters of text are compared, case-insensitively under the user
// locale: "Apple" starts with "ap".
bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, text.data(),
                                                          static_cast<int>(prefix.size()), prefix.data(),
                                                          static_cast<int>(prefix.size())) == CSTR_EQUAL;
}

bool SameText(const std::string& a, const std::string& b)
{
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

} // namespace

// textColour_ is read from colors_, which requires colors_ to be declared before it in the class.
CKelComboBox::CKelComboBox() : colors_(SystemColours()), textColour_(colors_[UI_COLOR_TEXT]) {}

CKelComboListCtrl* CKelComboBox::GetList() const
{
    // Null when no list wrapper of this type is found for the kept handle.
    return dynamic_cast<CKelComboListCtrl*>(CKelWindow::FromHandlePermanent(dropDown_));
}

CKelComboEdit* CKelComboBox::GetEdit() const
{
    return dynamic_cast<CKelComboEdit*>(CKelWindow::FromHandlePermanent(edit_));
}

CKelComboBox::~CKelComboBox()
{
    // The drop-down and the edit go with the window.
    DestroyWindow();
}

BOOL CKelComboBox::CreateCombo(DWORD style, const RECT& rect, HWND parent, UINT id)
{
    if (!Create("COMBOBOX", "", style | WS_CHILD, 0, rect, parent, id)) return FALSE;
    const HWND hwnd = GetSafeHwnd();
    // The standard drop width is set to the face width; ShowDropDown later reads it back.
    CKelWindow::WindowProc(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(rect.right - rect.left), 0);
    KeepHeight(rect.bottom - rect.top);
    // The type is the style's two low bits.
    const DWORD type = style & CBS_DROPDOWNLIST;
    sorted_ = (style & CBS_SORT) != 0;
    // No list is made, so GetList stays null and every item message goes to the standard control.
    if (type == CBS_SIMPLE) return TRUE;
    // The drop-down and the edit belong to their windows, which may go
    // while one of their handlers runs; the combo box finds them by handle.
    auto list = std::make_unique<CKelComboListCtrl>();
    // A failed list still reports success: the standard control keeps serving the items.
    if (!list->CreateDropDown(*this)) return TRUE;
    list->SetAutoDelete(true);
    // Ownership passes to the window through auto-delete; only the handle is kept.
    dropDown_ = list.release()->GetSafeHwnd();
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    // Only CBS_DROPDOWN has an editable field to wrap; a CBS_DROPDOWNLIST keeps its text in text_.
    if (type == CBS_DROPDOWN && GetComboBoxInfo(hwnd, &info)) {
        auto edit = std::make_unique<CKelComboEdit>();
        if (edit->AttachToCombo(info.hwndItem, *this)) {
            edit->SetAutoDelete(true);
            edit_ = edit.release()->GetSafeHwnd();
        }
    }
    // Pushes the current colours to the list and edit just made.
    SetColors(colors_);
    return TRUE;
}

void CKelComboBox::KeepHeight(int height)
{
    // A non-positive height leaves the size alone.
    if (height <= 0) return;
    const HWND hwnd = GetSafeHwnd();
    RECT window{};
    GetWindowRect(hwnd, &window);
    // Only the height changes. Outside StandardResize, WM_SIZE then records it in height_ as the
    // height to keep.
    SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKelComboBox::SetImages(CKelPtr<CKelImage> face, CKelPtr<CKelImage> dropButton)
{
    face_ = std::move(face);
    button_.SetImage(std::move(dropButton));
    Invalidate();
}

void CKelComboBox::SetColors(const CKelColorSet& colors)
{
    colors_ = colors;
    textColour_ = colors[UI_COLOR_TEXT];
    if (CKelComboListCtrl* list = GetList()) {
        list->Setup(1, colors);
        list->SetLitTextColour(colors[UI_COLOR_HIGHLIGHTTEXT]);
    }
    if (CKelComboEdit* edit = GetEdit()) {
        edit->SetColors(colors);
        // Focused and unfocused edits look alike; disabled text takes the shadow colour.
        edit->SetStateColors(CKelEdit::kFocused, colors[UI_COLOR_TEXT], colors[UI_COLOR_WINDOW]);
        edit->SetStateColors(CKelEdit::kUnfocused, colors[UI_COLOR_TEXT], colors[UI_COLOR_WINDOW]);
        edit->SetStateColors(CKelEdit::kDisabled, colors[UI_COLOR_SHADOW3D], colors[UI_COLOR_WINDOW]);
    }
    Invalidate();
}

void CKelComboBox::SetScrollSkins(CKelScrollSkin vertical, CKelScrollSkin horizontal)
{
    if (CKelComboListCtrl* list = GetList()) list->SetScrollSkins(std::move(vertical), std::move(horizontal));
}

void CKelComboBox::SetMaxDropHeight(int height)
{
    // Non-positive heights are ignored, as in SetItemHeight.
    if (height > 0) maxDropHeight_ = height;
}

void CKelComboBox::SetItemHeight(int height)
{
    if (height > 0) itemHeight_ = height;
}

// Items ----------------------------------------------------------------------

int CKelComboBox::AddString(const std::string& text)
{
    if (!GetList()) {
        return static_cast<int>(CKelWindow::WindowProc(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    }
    // A sorted box inserts after every item that does not sort after the text; otherwise -1
    // appends.
    return InsertString(sorted_ ? SortedIndex(text) : -1, text);
}

int CKelComboBox::InsertString(int index, const std::string& text)
{
    CKelComboListCtrl* list = GetList();
    if (!list) {
        return static_cast<int>(CKelWindow::WindowProc(CB_INSERTSTRING, static_cast<WPARAM>(index),
                                                       reinterpret_cast<LPARAM>(text.c_str())));
    }
    // The row comes with its height: setting it afterwards would lay out every row again.
    const int row = list->InsertRow(index == -1 ? list->GetRowCount() : index, itemHeight_);
    if (row < 0) return CB_ERR;
    LCTEXTELEMENT element;
    element.SetText(text);
    element.SetTextColor(colors_[UI_COLOR_TEXT]);
    element.SetFont(ItemFont());
    list->AddElement(row, 0, element);
    list->SpanColumn();
    // Rows from the inserted one down shift by one: selected 3 with an insert at 2 or 3 becomes 4.
    // No selection (-1) stays -1.
    if (selected_ >= row) ++selected_;
    return row;
}

int CKelComboBox::DeleteString(int index)
{
    CKelComboListCtrl* list = GetList();
    if (!list) return static_cast<int>(CKelWindow::WindowProc(CB_DELETESTRING, static_cast<WPARAM>(index), 0));
    const HWND hwnd = GetSafeHwnd();
    // DeleteRow may reach code that destroys the combo box; the handle and list check after it
    // stops the method working on a gone window.
    const UseGuard guard(this);
    if (!list->DeleteRow(index)) return CB_ERR;
    if (GetSafeHwnd() != hwnd || !(list = GetList())) return CB_ERR;
    // Deleting the selected row clears the selection and the shown text; deleting an earlier row
    // shifts it: selected 5, delete 2 gives 4.
    if (selected_ == index) {
        selected_ = -1;
        SetShownText(std::string());
    } else if (selected_ > index) {
        --selected_;
    }
    // The remaining count is returned, as CB_DELETESTRING does.
    return list->GetRowCount();
}

int CKelComboBox::SortedIndex(const std::string& text) const
{
    // The first row that sorts after text, so equal texts keep their order.
    int low = 0;
    int high = GetCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        // A row without text compares as empty.
        const std::string item = GetItemText(middle).value_or(std::string());
        if (CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, item.c_str(), static_cast<int>(item.size()),
                           text.c_str(), static_cast<int>(text.size())) == CSTR_GREATER_THAN) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

std::optional<std::string> CKelComboBox::GetItemText(int index) const
{
    const CKelComboListCtrl* list = GetList();
    // No list or an index out of range gives nullopt, which the item messages turn into CB_ERR.
    if (!list || index < 0 || index >= list->GetRowCount()) return std::nullopt;
    for (int i = 0; i < list->GetElementCount(index, 0); ++i) {
        if (const auto* text = dynamic_cast<const LCTEXTELEMENT*>(list->GetElement(index, 0, i))) {
            return text->GetText();
        }
    }
    // A row with no text element gives an empty string, so CB_GETLBTEXTLEN answers 0 rather than
    // CB_ERR.
    return std::string();
}

int CKelComboBox::FindString(int after, const std::string& text, bool exact) const
{
    const int count = GetCount();
    // An after outside -1..count-1 restarts the search from row 0.
    if (after < -1 || after >= count) after = -1;
    for (int step = 1; step <= count; ++step) {
        // Wraps around once: with 5 rows and after 3 the order is 4, 0, 1, 2, 3. With no rows the
        // loop never runs, so no modulo by zero.
        const int index = (after + step) % count;
        const std::string item = GetItemText(index).value_or(std::string());
        if (exact ? SameText(item, text) : StartsWith(item, text)) return index;
    }
    return -1;
}

HFONT CKelComboBox::CurrentFont() const
{
    return reinterpret_cast<HFONT>(::SendMessageA(GetSafeHwnd(), WM_GETFONT, 0, 0));
}

CKelPtr<CKelFont> CKelComboBox::ItemFont()
{
    // Cached until WM_SETFONT clears it.
    if (itemFont_) return itemFont_;
    LOGFONTA font{};
    // When the font cannot be read the item gets an empty font pointer.
    if (!GetObjectA(FontOrDefault(CurrentFont()), sizeof font, &font)) return {};
    itemFont_ = CKelFont::Get(font.lfHeight, font.lfWeight, font.lfItalic, font.lfUnderline, font.lfStrikeOut,
                              font.lfQuality, font.lfFaceName, false);
    return itemFont_;
}

int CKelComboBox::GetCount() const
{
    const CKelComboListCtrl* list = GetList();
    return list ? list->GetRowCount() : 0;
}

bool CKelComboBox::Select(int index)
{
    CKelComboListCtrl* list = GetList();
    // Without a list the standard control selects.
    if (!list) return CKelWindow::WindowProc(CB_SETCURSEL, static_cast<WPARAM>(index), 0) != CB_ERR;
    const bool valid = index >= 0 && index < list->GetRowCount();
    selected_ = valid ? index : -1;
    if (!valid) {
        SetShownText(std::string());
        return false;
    }
    // The selected row is marked hot, as ShowDropDown does on opening.
    list->SetState(index, LCIS_HOT, LCIS_HOT);
    // The face takes the colour of the row's first text element, so a row with its own colour
    // shows in it.
    if (const auto* first = list->GetElement(index, 0, 0); first && first->Type() == LCTYPE_TEXT) {
        textColour_ = static_cast<const LCTEXTELEMENT*>(first)->GetTextColor();
    }
    SetShownText(GetItemText(index).value_or(std::string()));
    return true;
}

std::string CKelComboBox::GetShownText() const
{
    const CKelComboEdit* edit = GetEdit();
    // With an edit the text is the edit window's; otherwise text_.
    return edit ? KelWindowText(edit->GetSafeHwnd()) : text_;
}

void CKelComboBox::SetShownText(const std::string& text)
{
    if (const CKelComboEdit* edit = GetEdit()) {
        // With an edit the text goes into the edit window; otherwise into text_ for PaintText.
        SetWindowTextA(edit->GetSafeHwnd(), text.c_str());
    } else {
        text_ = text;
    }
    Invalidate();
}

std::optional<LRESULT> CKelComboBox::OnItemMessage(UINT msg, WPARAM wparam, LPARAM lparam)
{
    const int index = static_cast<int>(wparam);
    CKelComboListCtrl* list = GetList();
    switch (msg) {
    case CB_ADDSTRING:
        return lparam ? AddString(reinterpret_cast<const char*>(lparam)) : CB_ERR;
    case CB_INSERTSTRING:
        // Never sorted, as with the standard combo box.
        return lparam ? InsertString(index, reinterpret_cast<const char*>(lparam)) : CB_ERR;
    case CB_DELETESTRING:
        return DeleteString(index);
    case CB_RESETCONTENT:
        // Reached only with a list, from WindowProc. Focus goes back to the face only when the
        // list had it.
        Hide(GetFocus() == list->GetSafeHwnd());
        // Closing gives the focus back, which may end the drop-down.
        if ((list = GetList()) != nullptr) list->DeleteAllRows();
        selected_ = -1;
        SetShownText(std::string());
        return CB_OKAY;
    case CB_GETCOUNT:
        return GetCount();
    case CB_GETCURSEL:
        return selected_;
    case CB_SETCURSEL:
        return Select(index) ? index : CB_ERR;
    case CB_GETLBTEXTLEN: {
        const auto text = GetItemText(index);
        // The length excludes the terminator.
        return text ? static_cast<LRESULT>(text->size()) : CB_ERR;
    }
    case CB_GETLBTEXT: {
        const auto text = GetItemText(index);
        if (!text || !lparam) return CB_ERR;
        // Copies the text and its terminator: the caller's buffer must hold size() + 1 bytes, as
        // CB_GETLBTEXTLEN implies.
        std::memcpy(reinterpret_cast<char*>(lparam), text->c_str(), text->size() + 1);
        return static_cast<LRESULT>(text->size());
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return lparam ? FindString(index, reinterpret_cast<const char*>(lparam), msg == CB_FINDSTRINGEXACT) : CB_ERR;
    case CB_SELECTSTRING: {
        // Prefix search from after index, then selection of the row found.
        const int found = lparam ? FindString(index, reinterpret_cast<const char*>(lparam), false) : -1;
        return found >= 0 && Select(found) ? found : CB_ERR;
    }
    case CB_GETITEMDATA:
        return index >= 0 && index < GetCount() ? list->GetRowData(index) : CB_ERR;
    case CB_SETITEMDATA:
        return list->SetRowData(index, lparam) ? CB_OKAY : CB_ERR;
    case CB_GETITEMHEIGHT:
        // -1 falls through to the standard control, which reports its selection field height.
        if (index == -1) return std::nullopt;
        return index >= 0 && index < GetCount() ? list->GetRowHeight(index) : CB_ERR;
    case CB_SETITEMHEIGHT:
        // -1 resizes the standard field through StandardResize, so WM_WINDOWPOSCHANGING keeps the
        // face at height_.
        if (index == -1) return StandardResize(msg, wparam, lparam);
        return list->SetRowHeight(index, static_cast<int>(lparam)) ? CB_OKAY : CB_ERR;
    case CB_SHOWDROPDOWN:
        ShowDropDown(wparam != 0);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return IsDroppedDown() ? TRUE : FALSE;
    default:
        return std::nullopt;
    }
}

std::optional<LRESULT> CKelComboBox::OnTextMessage(UINT msg, WPARAM wparam, LPARAM lparam)
{
    // With an edit the standard control answers from it.
    if (GetEdit()) return std::nullopt;
    switch (msg) {
    case WM_SETTEXT:
        // A null string sets empty text.
        text_ = lparam ? reinterpret_cast<const char*>(lparam) : "";
        Invalidate();
        return TRUE;
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(text_.size());
    case WM_GETTEXT: {
        if (wparam == 0 || !lparam) return 0;
        // wparam counts the terminator: "hello" with wparam 4 copies "hel" and returns 3.
        const size_t copied = std::min(text_.size(), static_cast<size_t>(wparam) - 1);
        std::memcpy(reinterpret_cast<char*>(lparam), text_.data(), copied);
        reinterpret_cast<char*>(lparam)[copied] = '\0';
        return static_cast<LRESULT>(copied);
    }
    default:
        return std::nullopt;
    }
}

// The drop-down -------------------------------------------------------------

bool CKelComboBox::IsDroppedDown() const
{
    const CKelComboListCtrl* list = GetList();
    // Dropped down means the list window is visible.
    return list && IsWindowVisible(list->GetSafeHwnd());
}

bool CKelComboBox::ShowDropDown(bool show)
{
    CKelComboListCtrl* list = GetList();
    if (!list) return CKelWindow::WindowProc(CB_SHOWDROPDOWN, show, 0) != 0;
    // Already in the asked state: nothing to do.
    if (show == IsDroppedDown()) return true;
    const HWND drop = list->GetSafeHwnd();
    if (!show) {
        // Focus returns to the face only when the list had it.
        Hide(GetFocus() == drop);
        return true;
    }
    const HWND hwnd = GetSafeHwnd();
    {
        // The parent may fill the list now, or destroy the combo box.
        const UseGuard guard(this);
        NotifyParent(CBN_DROPDOWN);
        // False when the combo box or its list went during the notification.
        if (GetSafeHwnd() != hwnd || !(list = GetList())) return false;
    }
    // Two frames plus rows, stopping once the max is reached: frame 1, max 200, rows of 20 gives
    // 2, 22, ... 202 after ten rows, cut to 200. long long keeps the sum from overflowing.
    long long height = 2LL * FrameWidth(CKelComboListCtrl::kStyle, 0);
    for (int row = 0; row < list->GetRowCount() && height < maxDropHeight_; ++row) height += list->GetRowHeight(row);
    height = std::min<long long>(height, maxDropHeight_);
    RECT window{};
    GetWindowRect(hwnd, &window);
    const LRESULT dropped = CKelWindow::WindowProc(CB_GETDROPPEDWIDTH, 0, 0);
    // A non-positive drop width falls back to the face width.
    const int width = dropped > 0 ? static_cast<int>(dropped) : window.right - window.left;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // The work area of the monitor nearest the combo box bounds the list.
    GetMonitorInfoA(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    // Never larger than the screen, whatever the sizes asked for.
    height = std::min<long long>(height, work.bottom - work.top);
    const int wide = std::min<int>(width, work.right - work.left);
    // Below the combo box, or above it where below would leave the screen.
    int top = window.bottom;
    // Work bottom 1000, face 880 to 900, height 200: 900 + 200 exceeds 1000, so top =
    // max(work.top, 880 - 200) = 680.
    if (top + height > work.bottom) top = std::max<int>(work.top, window.top - static_cast<int>(height));
    // Placed and sized topmost without showing or activating it.
    SetWindowPos(drop, HWND_TOPMOST, window.left, top, wide, static_cast<int>(height), SWP_NOACTIVATE);
    list->SpanColumn();
    // The selected row is selected, scrolled into view and marked hot before the list appears.
    if (selected_ >= 0) {
        list->SelectRow(selected_);
        list->EnsureVisible(selected_);
        list->SetState(selected_, LCIS_HOT, LCIS_HOT);
    }
    // Shown only now, after its rows are set up.
    SetWindowPos(drop, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    // The focus leaving the face may reach a parent that destroys the combo box.
    const UseGuard guard(this);
    ::SetFocus(drop);
    // The click sound plays on each opening.
    clickSound_.Play();
    Invalidate();
    return true;
}

void CKelComboBox::Hide(bool returnFocus)
{
    // Closed already: no close-up notification.
    if (!IsDroppedDown()) return;
    // The focus coming back may reach a parent that destroys the combo box.
    const UseGuard guard(this);
    CKelComboListCtrl* list = GetList();
    // The capture the list held is let go before it hides.
    if (GetCapture() == list->GetSafeHwnd()) ReleaseCapture();
    list->ShowWindow(SW_HIDE);
    // The press that chose a row never sees its release.
    if (const int row = list->GetSelectedRow(); list->GetState(row) & LCIS_PRESSED) {
        list->SetState(row, 0, LCIS_PRESSED);
    }
    // Focus moves back only when asked.
    if (returnFocus) ::SetFocus(GetSafeHwnd());
    Invalidate();
    // Sent after hiding, so the parent sees the list closed.
    NotifyParent(CBN_CLOSEUP);
}

void CKelComboBox::OnDropDownLostFocus(HWND to)
{
    const HWND hwnd = GetSafeHwnd();
    // Focus moving to the face or one of its children, such as the edit, keeps the list open; any
    // other window, or none, closes it without moving focus.
    if (to && (to == hwnd || IsChild(hwnd, to))) return;
    Hide(false);
}

void CKelComboBox::Choose(int row, bool close)
{
    // Out-of-range rows are ignored.
    if (row < 0 || row >= GetCount()) return;
    // The focus coming back may reach a parent that destroys the combo box.
    const UseGuard guard(this);
    const HWND hwnd = GetSafeHwnd();
    if (close) Hide(true);
    // Stops when Hide's focus change destroyed the combo box or its list.
    if (GetSafeHwnd() != hwnd || !HasList()) return;
    Select(row);
    // Notified even when the row was already selected.
    NotifySelChange();
}

void CKelComboBox::NotifyParent(UINT code) const
{
    const HWND hwnd = GetSafeHwnd();
    if (const HWND parent = GetParent(hwnd)) {
        ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), reinterpret_cast<LPARAM>(hwnd));
    }
}

void CKelComboBox::NotifySelChange() const
{
    const HWND hwnd = GetSafeHwnd();
    if (const HWND parent = GetParent(hwnd)) {
        // Posted, so the parent handles it after the current message.
        PostMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), CBN_SELCHANGE), reinterpret_cast<LPARAM>(hwnd));
    }
}

// Mouse and keys -------------------------------------------------------------

void CKelComboBox::TrackHover()
{
    if (hot_) return;
    hot_ = true;
    // While hot, the timer polls the cursor every kHoverCheckMs until it leaves the window.
    SetTimer(GetSafeHwnd(), kHoverTimer, kHoverCheckMs, nullptr);
    Invalidate();
}

void CKelComboBox::StopHover()
{
    KillTimer(GetSafeHwnd(), kHoverTimer);
    // The timer always stops; a repaint only when something was lit.
    if (!hot_ && !pressed_) return;
    hot_ = false;
    pressed_ = false;
    Invalidate();
}

void CKelComboBox::OnButtonDown()
{
    // closeOnPress_ records, from WM_MOUSEACTIVATE, that the list was open when this press began,
    // so the press closes rather than reopens even if the list hid meanwhile. exchange clears it
    // for the next press.
    const bool close = IsDroppedDown() || std::exchange(closeOnPress_, false);
    pressed_ = true;
    TrackHover();
    Invalidate();
    if (!close) {
        ShowDropDown(true);
        return;
    }
    // A click that closes the drop-down focuses the face, as any click on it does.
    Hide(false);
    ::SetFocus(GetSafeHwnd());
}

bool CKelComboBox::OnKey(UINT key)
{
    switch (key) {
    case VK_F4:
        ShowDropDown(!IsDroppedDown());
        return true;
    case VK_UP:
    case VK_DOWN: {
        const int count = GetCount();
        if (count == 0) return true;
        // Clamped to the rows: from no selection (-1) Down gives 0 and Up gives 0; Down on the
        // last row changes nothing and notifies nothing.
        const int next = std::clamp(selected_ + (key == VK_UP ? -1 : 1), 0, count - 1);
        if (next != selected_) {
            Select(next);
            NotifySelChange();
        }
        return true;
    }
    default:
        return false;
    }
}

// Painting -------------------------------------------------------------------

CKelComboBox::Look CKelComboBox::CurrentLook() const
{
    // Disabled wins; pressed shows only while the pointer is still hot.
    if (!IsWindowEnabled(GetSafeHwnd())) return kDisabled;
    if (pressed_ && hot_) return kPressed;
    return hot_ ? kHover : kNormal;
}

void CKelComboBox::Invalidate() const
{
    // FALSE: no erase, as Paint covers the whole client area.
    if (const HWND hwnd = GetSafeHwnd()) InvalidateRect(hwnd, nullptr, FALSE);
}

void CKelComboBox::PaintFace(HDC dc, const RECT& client, Look look, RECT& text) const
{
    const SIZE button = button_.FrameSize();
    text = client;
    // A face image is drawn at the origin and the text area inset by fixed margins.
    if (face_ && face_->EnsureLoaded()) {
        face_->DrawAt(dc, 0, 0);
        text.left += kFaceTextLeft;
        text.right -= kFaceTextRight;
    } else {
        Fill(dc, client, colors_[UI_COLOR_FACE3D]);
        static const KelColor kOutline[] = {UI_COLOR_DKSHADOW3D, UI_COLOR_HOVER, UI_COLOR_HOVER, UI_COLOR_SHADOW3D};
        const CKelGdiHandle<HBRUSH> outline(CreateSolidBrush(colors_[kOutline[look]]));
        FrameRect(dc, &client, outline.Get());
        InflateRect(&text, -1, -1);
        // Room is left for the drop button image, or a scroll bar's width without one.
        text.right -= button.cx > 0 ? button.cx : GetSystemMetrics(SM_CXVSCROLL);
        // Never a negative width.
        text.right = std::max(text.right, text.left);
        Fill(dc, text, colors_[UI_COLOR_WINDOW]);
    }
    if (button.cx > 0) {
        button_.Draw(dc, client.right - button.cx, (client.bottom - button.cy) / 2,
                     static_cast<CKelImageStrip::State>(look));
        return;
    }
    // A face image supplies its own arrow.
    if (face_ && face_->IsLoaded()) return;
    // No drop button image: the system's arrow in the button's place.
    RECT arrow{text.right, 1, client.right - 1, client.bottom - 1};
    const UINT state = look == kPressed ? DFCS_PUSHED : look == kDisabled ? DFCS_INACTIVE : 0;
    // The arrow is drawn only in a non-empty rectangle.
    if (arrow.right > arrow.left && arrow.bottom > arrow.top) {
        DrawFrameControl(dc, &arrow, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | state);
    }
}

void CKelComboBox::PaintText(HDC dc, RECT text, Look look)
{
    COLORREF colour = look == kDisabled ? colors_[UI_COLOR_SHADOW3D] : textColour_;
    // A focused, enabled face fills the text area with the activate colour, draws a focus
    // rectangle and uses the highlight text colour.
    if (look != kDisabled && GetFocus() == GetSafeHwnd()) {
        Fill(dc, text, colors_[UI_COLOR_ACTIVATE]);
        DrawFocusRect(dc, &text);
        colour = colors_[UI_COLOR_HIGHLIGHTTEXT];
    }
    // Empty text still gets the focus look.
    if (text_.empty()) return;
    text.left += kTextIndent;
    const CKelSelectObject useFont(dc, FontOrDefault(CurrentFont()));
    if (UsesGdiPlus()) {
        Gdiplus::Graphics graphics(dc);
        // Falls back to GDI when GDI+ drawing fails.
        if (DrawString(&graphics, text, text_, colour, DT_VCENTER)) return;
    }
    ::SetTextColor(dc, colour);
    ::SetBkMode(dc, TRANSPARENT);
    const std::string_view shown = KelWholeCharacters(text_);
    DrawTextA(dc, shown.data(), static_cast<int>(shown.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void CKelComboBox::Paint(HDC dc, const RECT& client)
{
    const Look look = CurrentLook();
    RECT text{};
    PaintFace(dc, client, look, text);
    // With an edit the edit shows the text itself.
    if (!GetEdit()) PaintText(dc, text, look);
}

LRESULT CKelComboBox::StandardResize(UINT msg, WPARAM wparam, LPARAM lparam)
{
    // Nested calls keep the flag set until the outermost returns.
    const bool outer = !inStandardSize_;
    inStandardSize_ = true;
    const LRESULT result = CKelWindow::WindowProc(msg, wparam, lparam);
    if (outer) inStandardSize_ = false;
    return result;
}

LRESULT CKelComboBox::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
    case WM_WINDOWPOSCHANGING: {
        // The standard control sizes itself to its selection field when it
        // is resized; the face keeps the height it was given instead.
        auto* pos = reinterpret_cast<WINDOWPOS*>(lparam);
        if (inStandardSize_ && height_ > 0 && !(pos->flags & SWP_NOSIZE)) pos->cy = height_;
        return CKelWindow::WindowProc(msg, wparam, lparam);
    }
    case WM_SIZE:
        // Only resizes from outside set the kept height; inside a standard resize it stays.
        if (!inStandardSize_) {
            RECT window{};
            GetWindowRect(GetSafeHwnd(), &window);
            height_ = window.bottom - window.top;
        }
        return StandardResize(msg, wparam, lparam);
    case WM_SETFONT: {
        // Cleared so later items get the new font; items already added keep theirs.
        itemFont_ = {};
        const LRESULT result = StandardResize(msg, wparam, lparam);
        Invalidate();
        return result;
    }
    default:
        break;
    }
    // Without a list every message is the standard control's.
    if (!HasList()) return CKelWindow::WindowProc(msg, wparam, lparam);
    if (const auto answer = OnItemMessage(msg, wparam, lparam)) return *answer;
    if (const auto answer = OnTextMessage(msg, wparam, lparam)) return *answer;
    // Paint messages that AnswerOffScreenPaint handles are drawn by Paint.
    if (const auto answer = AnswerOffScreenPaint(GetSafeHwnd(), msg, wparam,
                                                 [this](HDC dc, const RECT& client) { Paint(dc, client); })) {
        return *answer;
    }
    switch (msg) {
    case WM_MOUSEACTIVATE:
        // Remembers whether the list was open as this click starts.
        closeOnPress_ = IsDroppedDown();
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown();
        // Returning 0 keeps the press from the standard control, so its own drop-down never opens.
        return 0;
    case WM_LBUTTONUP:
        if (pressed_) {
            pressed_ = false;
            Invalidate();
        }
        return 0;
    case WM_MOUSEMOVE:
        closeOnPress_ = false;
        // A move without the button held ends a press released elsewhere.
        if (!(wparam & MK_LBUTTON) && pressed_) {
            pressed_ = false;
            Invalidate();
        }
        TrackHover();
        return 0;
    case WM_TIMER:
        if (wparam == kHoverTimer) {
            POINT cursor{};
            RECT window{};
            GetCursorPos(&cursor);
            GetWindowRect(GetSafeHwnd(), &window);
            // The window rectangle is in screen coordinates, as the cursor is.
            if (!PtInRect(&window, cursor)) StopHover();
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if (OnKey(static_cast<UINT>(wparam))) return 0;
        break;
    case WM_SYSKEYDOWN:
        // Alt+Up and Alt+Down open and close our drop-down, not the standard one.
        if (wparam == VK_UP || wparam == VK_DOWN) {
            ShowDropDown(!IsDroppedDown());
            return 0;
        }
        break;
    case WM_SHOWWINDOW:
    case WM_ENABLE:
        // Hidden or disabled, the face cannot keep a drop-down open.
        if (!wparam) Hide(GetFocus() == dropDown_);
        [[fallthrough]];
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // After the standard handling, a repaint shows the new focus or enabled look.
        const LRESULT result = CKelWindow::WindowProc(msg, wparam, lparam);
        Invalidate();
        return result;
    }
    case WM_IMAGE_READY:
        // An image finished loading: repaint with it.
        Invalidate();
        return 0;
    case WM_DESTROY:
        KillTimer(GetSafeHwnd(), kHoverTimer);
        // Its owner is the top-level window (a child cannot own a popup):
        // it goes with the combo box itself.
        if (IsWindow(dropDown_)) ::DestroyWindow(dropDown_);
        break;
    default:
        break;
    }
    return CKelWindow::WindowProc(msg, wparam, lparam);
}
