/*
 * Implements an owner-drawn list with a header row, rows of fixed or per-row height, and cells
 * holding element objects, some of which own child windows. Row tops are cached in tops_ and
 * rebuilt lazily. Layout derives the header and body rects from the client area, the frame and the
 * shown bars. Changes end in Update, which resets the bars, places the children and invalidates,
 * or defers all of this while WM_SETREDRAW is off. Mouse, keyboard and scroll input move the hot,
 * pressed, focused and selected rows and report through WM_NOTIFY, checking afterwards that the
 * list still stands.
 */
#include "controls/KelListCtrl.h"

#include "action/KelGdiHandle.h"
#include "controls/KelCursor.h"
#include "services/KelDraw.h"

#include <windowsx.h>

#include <algorithm>
#include <climits>

namespace {

// Timer id of the leave poll; it is killed when the pointer comes back over the list, on
// ClearHover and on WM_DESTROY.
constexpr UINT_PTR kLeaveTimer = 1;
// While the pointer is over one of the list's children the list holds no
// capture, so it looks this often whether the pointer has left altogether.
constexpr UINT kLeavePollMs = 100;

// Coordinates are worked out in 64 bits and clamped to half the int range, so adding one more
// width or offset to the result stays in range; e.g. a row top 3e9 pixels down becomes INT_MAX/2.
int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN / 2, INT_MAX / 2));
}

// A new brush is made for each call and released when the handle goes out of scope.
void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    const CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, brush.Get());
}

// Zero or negative width or height counts as empty.
bool IsEmpty(const RECT& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

// Two rings: raised (light and highlight on the top-left) or sunken.
void DrawRings(HDC dc, RECT rect, bool sunken, const CKelColorSet& colors)
{
    // Two rings need at least 2 pixels in each direction; smaller rects are left untouched.
    if (rect.right - rect.left < 2 || rect.bottom - rect.top < 2) return;
    if (sunken) {
        DrawBox(dc, rect, colors[UI_COLOR_SHADOW3D], colors[UI_COLOR_LIGHT3D]);
        InflateRect(&rect, -1, -1);
        DrawBox(dc, rect, colors[UI_COLOR_DKSHADOW3D], colors[UI_COLOR_HIGHLIGHT3D]);
        return;
    }
    DrawBox(dc, rect, colors[UI_COLOR_LIGHT3D], colors[UI_COLOR_SHADOW3D]);
    InflateRect(&rect, -1, -1);
    DrawBox(dc, rect, colors[UI_COLOR_HIGHLIGHT3D], colors[UI_COLOR_DKSHADOW3D]);
}

// Restores the DC's clipping when it goes.
class ClipScope {
public:
    // SaveDC runs before the clip is narrowed, so RestoreDC in the destructor undoes the
    // intersection and anything else selected in the meantime.
    ClipScope(HDC dc, const RECT& rect) : dc_(dc), saved_(SaveDC(dc))
    {
        IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    }
    ~ClipScope() { RestoreDC(dc_, saved_); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    HDC dc_;
    int saved_;
};

} // namespace

// The cursors are fetched once. The bar thicknesses are the system metrics until SetScrollSkins
// replaces them. tops_ starts as {0}, which is row 0's top and also the total height of an empty
// list.
CKelListCtrl::CKelListCtrl()
    : arrow_(KelSystemCursor(IDC_ARROW)),
      sizeCursor_(KelSystemCursor(IDC_SIZEWE)),
      hand_(KelHandCursor()),
      cursor_(arrow_),
      vThickness_(GetSystemMetrics(SM_CXVSCROLL)),
      hThickness_(GetSystemMetrics(SM_CYHSCROLL))
{
    tops_.push_back(0);
}

CKelListCtrl::~CKelListCtrl()
{
    // The children go with the window while every member still lives.
    DestroyWindow();
}

// The window scroll styles become the list's own LCS_ bits and are removed from the window, so
// Windows draws no bars and the two child bar controls made below take their place. The bars start
// with an empty rect; Update sizes and shows them.
BOOL CKelListCtrl::CreateList(DWORD exStyle, DWORD style, const RECT& rect, HWND parent, UINT id)
{
    if (!RegisterWindowClass(kClassName, CS_DBLCLKS, arrow_, nullptr)) return FALSE;
    if (style & kVScrollWindowStyle) style |= LCS_VSCROLL;
    if (style & kHScrollWindowStyle) style |= LCS_HSCROLL;
    style_ = style;
    exStyle_ = exStyle;
    skin_.SetFrameStyles(style, exStyle);
    // WS_CLIPCHILDREN keeps the list's painting off the element children and the bars.
    const DWORD windowStyle = (style | WS_CLIPCHILDREN) & ~(kVScrollWindowStyle | kHScrollWindowStyle | WS_BORDER);
    // The control draws the frame the styles imply; Windows draws none.
    const DWORD windowExStyle = exStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME);
    if (!Create(kClassName, "GameListView", windowStyle, windowExStyle, rect, parent, id)) return FALSE;
    const RECT none{0, 0, 0, 0};
    vbar_.CreateBar(WS_CHILD | SBS_VERT, none, GetSafeHwnd(), kVerticalBarId);
    hbar_.CreateBar(WS_CHILD | SBS_HORZ, none, GetSafeHwnd(), kHorizontalBarId);
    Update();
    return TRUE;
}

// colourKeyMode_ 1 makes DrawRowBack blit row images with a colour key. Any other value draws them
// with DrawStretched.
void CKelListCtrl::Setup(int colourKeyMode, const CKelColorSet& colors)
{
    colourKeyMode_ = colourKeyMode;
    skin_.SetColors(colors);
    vbar_.SetColors(colors);
    hbar_.SetColors(colors);
    // LCS_NOCOLUMNHEADER forces the header height to 0, whatever SetHeaderHeight set earlier.
    if (style_ & LCS_NOCOLUMNHEADER) headerHeight_ = 0;
    Update();
}

void CKelListCtrl::SetScrollSkins(CKelScrollSkin vertical, CKelScrollSkin horizontal)
{
    // Thickness is read before the skins are moved into the bars, because Layout uses these values
    // to make room for the bars.
    vThickness_ = vertical.Thickness(true);
    hThickness_ = horizontal.Thickness(false);
    vbar_.SetSkin(std::move(vertical));
    hbar_.SetSkin(std::move(horizontal));
    Update();
}

void CKelListCtrl::SetImageList(HIMAGELIST imageList)
{
    // Replaces the stored list; Context hands it to elements when they measure and draw.
    imageList_.reset(imageList);
    Update();
}

void CKelListCtrl::SetHeaderImage(CKelPtr<CKelImage> image)
{
    headerImage_ = std::move(image);
    InvalidateHeader();
}

void CKelListCtrl::SetBackgroundImage(CKelPtr<CKelImage> image)
{
    backImage_ = std::move(image);
    if (GetSafeHwnd()) InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
}

void CKelListCtrl::SetSelectionColor(COLORREF colour)
{
    selectionColour_ = colour;
    InvalidateRow(selectedRow_);
}

// Rows and columns -----------------------------------------------------------

int CKelListCtrl::AddColumn(int width)
{
    // A negative width is stored as 0. The header gets its cell here; rows get theirs when an
    // element is added (AddElement resizes) or when they are inserted.
    columnWidths_.push_back(std::max(0, width));
    header_.cells.emplace_back();
    Update();
    return GetColumnCount() - 1;
}

int CKelListCtrl::AddRow()
{
    // Appending takes the cheap path in InsertRow, where the indexes don't shift.
    return InsertRow(GetRowCount());
}

// Visits every stored row index so that insert and delete can shift them all in one place; element
// spots in the header (row -1) are skipped.
template <class Fn>
void CKelListCtrl::ForEachRowIndex(Fn&& fn)
{
    for (int* index : {&pressedRow_, &hotRow_, &focusedRow_, &selectedRow_}) fn(*index);
    for (Spot* spot : {&hotElement_, &pressedElement_}) {
        if (spot->valid && spot->row >= 0) fn(spot->row);
    }
}

int CKelListCtrl::InsertRow(int before, int height)
{
    // before may equal the count, which appends. A negative height takes the fixed height, or 0
    // while no fixed height is set.
    if (before < 0 || before > GetRowCount()) return -1;
    Row row;
    row.height = height < 0 ? std::max(0, fixedHeight_) : height;
    row.cells.resize(columnWidths_.size());
    // A row of its own height ends the fixed height, as SetRowHeight does;
    // the tops then hold every row, this one included.
    if (height >= 0 && height != fixedHeight_ && fixedHeight_ > 0) {
        fixedHeight_ = -1;
        topsValid_ = false;
    }
    // Appending leaves every index valid and extends a valid tops cache by one entry. Inserting
    // earlier shifts the indexes at or after before, drops the cache and bumps generation_, so a
    // pending Notify reports the change.
    const bool last = before == GetRowCount();
    if (!last) {
        ForEachRowIndex([before](int& index) {
            if (index >= before) ++index;
        });
        topsValid_ = false;
        ++generation_;
    } else if (topsValid_) {
        tops_.push_back(tops_.back() + row.height);
    }
    rows_.insert(rows_.begin() + before, std::move(row));
    // Only a row that shows, or a bar that comes or goes, needs more than the bars' ranges.
    if (!last || !redraw_ || !GetSafeHwnd() || UpdateScrollBars()) {
        Update();
    } else if (RowRect(before).top < Layout().body.bottom) {
        LayOutWindowElements();
        InvalidateRow(before);
    }
    return before;
}

bool CKelListCtrl::DeleteRow(int row)
{
    if (!RowAt(row)) return false;
    // The guard is held for the whole change. The hot element is told the mouse left before its
    // row goes.
    const UseGuard guard(this);
    if (hotElement_.row == row) {
        if (LCELEMENT* element = ElementAt(hotElement_)) element->OnMouseState(LCMS_NONE);
    }
    // Out of the list before anyone hears of it, as in DeleteAllRows.
    const Row gone = std::move(rows_[static_cast<size_t>(row)]);
    rows_.erase(rows_.begin() + row);
    // An element spot on the row goes with it (row -1 would be the header).
    for (Spot* spot : {&hotElement_, &pressedElement_}) {
        if (spot->valid && spot->row == row) *spot = Spot{};
    }
    // An index equal to the deleted row becomes -1 and later ones move down by one; e.g. deleting
    // row 2 with the selection at 5 leaves the selection at 4.
    ForEachRowIndex([row](int& index) {
        if (index == row) {
            index = -1;
        } else if (index > row) {
            --index;
        }
    });
    topsValid_ = false;
    ++generation_;
    Update();
    // LVN_DELETEITEM reports the old index after the row is already out of rows_; gone keeps its
    // cells alive until return.
    if (GetSafeHwnd()) Notify(LVN_DELETEITEM, row, 0);
    return true;
}

bool CKelListCtrl::ClearCell(int row, int column)
{
    // row -1 is the header. A column past the row's cells has nothing to clear and still succeeds.
    // Spots on the cell are dropped before its elements are destroyed.
    if (column < 0 || column >= GetColumnCount()) return false;
    Row* target = row == -1 ? &header_ : RowAt(row);
    if (!target) return false;
    if (static_cast<size_t>(column) >= target->cells.size()) return true;
    for (Spot* spot : {&hotElement_, &pressedElement_}) {
        if (spot->valid && spot->row == row && spot->column == column) *spot = Spot{};
    }
    target->cells[static_cast<size_t>(column)].elements.clear();
    // Laying out again rebuilds the shown children, and children that are no longer placed get
    // hidden.
    LayOutWindowElements();
    if (row == -1) {
        InvalidateHeader();
    } else {
        InvalidateRow(row);
    }
    return true;
}

int CKelListCtrl::AddElement(int row, int column, const LCELEMENT& element)
{
    // Adds a clone, so the caller keeps its own element.
    return AddElement(row, column, element.Clone());
}

int CKelListCtrl::AddElement(int row, int column, std::unique_ptr<LCELEMENT> clone)
{
    // Returns the new element's index within the cell, or -1 for a null element, a bad column or a
    // missing row.
    if (!clone || column < 0 || column >= GetColumnCount()) return -1;
    Row* target = row == -1 ? &header_ : RowAt(row);
    if (!target) return -1;
    if (target->cells.size() < columnWidths_.size()) target->cells.resize(columnWidths_.size());
    const bool hadWindow = clone->HasWindow();
    // A child id is used up only when CreateChild made a window the element didn't already have;
    // an element that arrives with a window (a copy sharing its child) leaves nextChildId_ alone.
    if (GetSafeHwnd() && clone->CreateChild(GetSafeHwnd(), nextChildId_) && !hadWindow && clone->HasWindow()) {
        ++nextChildId_;
    }
    const bool window = clone->HasWindow();
    auto& elements = target->cells[static_cast<size_t>(column)].elements;
    elements.push_back(std::move(clone));
    // Only window-backed elements need placing now; drawn elements just need the invalidate below.
    if (window) LayOutWindowElements();
    if (row == -1) {
        InvalidateHeader();
    } else {
        InvalidateRow(row);
    }
    return static_cast<int>(elements.size()) - 1;
}

bool CKelListCtrl::SetRowHeight(int row, int height)
{
    Row* target = RowAt(row);
    if (!target) return false;
    // Negative heights become 0. A height other than the fixed height switches the list to per-row
    // tops; setting the same height keeps fixed mode.
    height = std::max(0, height);
    if (height != fixedHeight_) fixedHeight_ = -1;
    target->height = height;
    topsValid_ = false;
    Update();
    return true;
}

void CKelListCtrl::SetAllRowHeights(int height)
{
    // A positive height turns on fixed mode, where a row's top is height*index and the tops cache
    // is not consulted. Zero or less sets every row to 0 and turns fixed mode off.
    fixedHeight_ = height > 0 ? height : -1;
    for (Row& row : rows_) row.height = std::max(0, height);
    topsValid_ = false;
    Update();
}

void CKelListCtrl::SetHeaderHeight(int height)
{
    headerHeight_ = style_ & LCS_NOCOLUMNHEADER ? 0 : std::max(0, height);
    Update();
}

bool CKelListCtrl::SetColumnWidth(int column, int width)
{
    // A negative width is refused here, while AddColumn clamps it to 0.
    if (column < 0 || column >= GetColumnCount() || width < 0) return false;
    columnWidths_[static_cast<size_t>(column)] = width;
    Update();
    return true;
}

bool CKelListCtrl::SetRowData(int row, LPARAM data)
{
    Row* target = RowAt(row);
    if (!target) return false;
    // No repaint: row data is only handed back to callers and sent in notifications.
    target->data = data;
    return true;
}

LPARAM CKelListCtrl::GetRowData(int row) const
{
    const Row* target = RowAt(row);
    return target ? target->data : 0;
}

bool CKelListCtrl::SetRowImage(int row, CKelPtr<CKelImage> image)
{
    Row* target = RowAt(row);
    if (!target) return false;
    target->image = std::move(image);
    InvalidateRow(row);
    return true;
}

int CKelListCtrl::GetColumnWidth(int column) const
{
    return column >= 0 && column < GetColumnCount() ? columnWidths_[static_cast<size_t>(column)] : 0;
}

int CKelListCtrl::GetRowHeight(int row) const
{
    const Row* target = RowAt(row);
    return target ? target->height : 0;
}

UINT CKelListCtrl::GetState(int row) const
{
    const Row* target = RowAt(row);
    return target ? target->state : 0;
}

int CKelListCtrl::GetElementCount(int row, int column) const
{
    const Row* target = row == -1 ? &header_ : RowAt(row);
    if (!target || column < 0 || static_cast<size_t>(column) >= target->cells.size()) return 0;
    return static_cast<int>(target->cells[static_cast<size_t>(column)].elements.size());
}

LCELEMENT* CKelListCtrl::GetElement(int row, int column, int index) const
{
    // GetElementCount checks the row and the column, so the lookup below can index directly.
    if (index < 0 || index >= GetElementCount(row, column)) return nullptr;
    const Row* target = row == -1 ? &header_ : RowAt(row);
    return target->cells[static_cast<size_t>(column)].elements[static_cast<size_t>(index)].get();
}

// Null for any index outside 0..count-1, including -1; the header is header_ and is never reached
// through RowAt.
CKelListCtrl::Row* CKelListCtrl::RowAt(int row)
{
    return row >= 0 && row < GetRowCount() ? &rows_[static_cast<size_t>(row)] : nullptr;
}

const CKelListCtrl::Row* CKelListCtrl::RowAt(int row) const
{
    return row >= 0 && row < GetRowCount() ? &rows_[static_cast<size_t>(row)] : nullptr;
}

// States and notifications ---------------------------------------------------

int& CKelListCtrl::IndexOf(UINT bit)
{
    switch (bit) {
    case LCIS_FOCUSED:
        return focusedRow_;
    case LCIS_SELECTED:
        return selectedRow_;
    case LCIS_PRESSED:
        return pressedRow_;
    default:
        return hotRow_;
    }
}

bool CKelListCtrl::SetState(int row, UINT bits, UINT mask)
{
    // Only bits in mask change: new = (old & ~mask) | (bits & mask). E.g. old FOCUSED|HOT with
    // bits SELECTED and mask SELECTED|HOT gives FOCUSED|SELECTED.
    if (!RowAt(row)) return false;
    const UseGuard guard(this);
    // One row holds focus and selection: the holder lets go first, with its
    // own notification.
    for (const UINT bit : {LCIS_FOCUSED, LCIS_SELECTED}) {
        const int holder = IndexOf(bit);
        // If the previous holder's notification leaves the list changed or destroyed, the call
        // stops and returns false.
        if ((mask & bits & bit) && holder != row && RowAt(holder)) {
            if (!SetState(holder, 0, bit)) return false;
        }
    }
    Row& target = rows_[static_cast<size_t>(row)];
    const UINT old = target.state;
    const UINT now = (old & ~mask) | (bits & mask);
    target.state = now;
    // The holder fields are then brought into line. For pressed and hot, a previous holder loses
    // its bit here without a notification.
    for (const UINT bit : {LCIS_FOCUSED, LCIS_SELECTED, LCIS_PRESSED, LCIS_HOT}) {
        if (!(mask & bit)) continue;
        int& holder = IndexOf(bit);
        if (now & bit) {
            if (Row* previous = holder != row ? RowAt(holder) : nullptr) {
                previous->state &= ~bit;
                InvalidateRow(holder);
            }
            holder = row;
        } else if (holder == row) {
            holder = -1;
        }
    }
    InvalidateRow(row);
    // Only focus and selection changes are reported. A false result means a handler destroyed the
    // list or changed its rows, and callers stop.
    if (((old ^ now) & (LCIS_FOCUSED | LCIS_SELECTED)) == 0) return true;
    return SendItemChanged(row, old & LCIS_NOTIFIED, now & LCIS_NOTIFIED);
}

bool CKelListCtrl::MoveState(UINT bit, int row)
{
    // Gives bit to row. With a negative row it takes the bit from whoever holds it, and success is
    // immediate when nobody does.
    if (row >= 0) return SetState(row, bit, bit);
    const int holder = IndexOf(bit);
    return holder < 0 || SetState(holder, 0, bit);
}

bool CKelListCtrl::SelectRow(int row)
{
    if (!RowAt(row)) return false;
    const UseGuard guard(this);
    // Focus moves first; the selection follows only if the focus notification left the list
    // intact.
    return MoveState(LCIS_FOCUSED, row) && MoveState(LCIS_SELECTED, row);
}

bool CKelListCtrl::SendItemChanged(int row, UINT oldState, UINT newState)
{
    return Notify(LVN_ITEMCHANGED, row, -1, newState, oldState, POINT{}, GetRowData(row));
}

// Fills an NMLISTVIEW, setting uChanged to 1 for clicks whose state changed, and sends it to
// notifyWindow_ or else to the parent. Returns true only if afterwards the same window still
// exists and generation_ is unchanged, meaning no handler inserted a row before the end, deleted
// one or cleared the list. Callers stop touching the list on false.
bool CKelListCtrl::Notify(int code, int row, int column, UINT newState, UINT oldState, POINT at, LPARAM lparam)
{
    const HWND hwnd = GetSafeHwnd();
    if (!hwnd) return false;
    NMLISTVIEW record{};
    record.hdr.hwndFrom = hwnd;
    record.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    record.hdr.code = static_cast<UINT>(code);
    record.iItem = row;
    record.iSubItem = column;
    record.uNewState = newState;
    record.uOldState = oldState;
    const bool click = code == static_cast<int>(NM_CLICK) || code == static_cast<int>(NM_RCLICK);
    record.uChanged = click && newState != oldState ? 1 : 0;
    record.ptAction = at;
    record.lParam = lparam;
    const unsigned generation = generation_;
    const HWND target = notifyWindow_ ? notifyWindow_ : GetParent(hwnd);
    ::SendMessageA(target, WM_NOTIFY, record.hdr.idFrom, reinterpret_cast<LPARAM>(&record));
    return GetSafeHwnd() == hwnd && IsWindow(hwnd) && generation_ == generation;
}

void CKelListCtrl::DeleteAllRows()
{
    if (rows_.empty()) return;
    const UseGuard guard(this);
    // Detached and forgotten before anyone hears of it: a handler that adds
    // or deletes rows works on the new contents, and nothing points into
    // the old rows any more.
    std::vector<Row> gone;
    gone.swap(rows_);
    tops_.assign(1, 0);
    topsValid_ = true;
    pressedRow_ = hotRow_ = focusedRow_ = selectedRow_ = -1;
    if (LCELEMENT* element = ElementAt(hotElement_)) element->OnMouseState(LCMS_NONE);
    hotElement_ = Spot{};
    pressedElement_ = Spot{};
    // Only the vertical position resets; the columns are unchanged, so hpos_ is kept.
    vpos_ = 0;
    ++generation_;
    Update();
    // One LVN_DELETEALLITEMS goes out, then LVN_DELETEITEM for each old index in order, stopping
    // once a handler destroys the window.
    const HWND hwnd = GetSafeHwnd();
    const auto alive = [this, hwnd] { return hwnd && GetSafeHwnd() == hwnd && IsWindow(hwnd); };
    if (hwnd) {
        Notify(LVN_DELETEALLITEMS, -1, 0);
        for (size_t i = 0; i < gone.size() && alive(); ++i) Notify(LVN_DELETEITEM, static_cast<int>(i), 0);
    }
}

// Geometry -------------------------------------------------------------------

CKelListCtrl::Geometry CKelListCtrl::Layout() const
{
    Geometry geometry;
    RECT client{};
    GetClientRect(GetSafeHwnd(), &client);
    const int frame = FrameWidth(style_, exStyle_);
    RECT list = client;
    InflateRect(&list, -frame, -frame);
    if (vShown_) list.right -= vThickness_;
    if (hShown_) list.bottom -= hThickness_;
    list.right = std::max(list.right, list.left);
    list.bottom = std::max(list.bottom, list.top);
    geometry.list = list;
    geometry.header = RECT{list.left, list.top, list.right, std::min<LONG>(list.top + headerHeight_, list.bottom)};
    geometry.body = RECT{list.left, geometry.header.bottom, list.right, list.bottom};
    return geometry;
}

// tops_[i] is row i's content top and tops_[n] is the total height; an invalid cache is rebuilt in
// one pass. The const method writes the cache and counts each rebuild in topsRebuilds_.
void CKelListCtrl::EnsureTops() const
{
    if (topsValid_) return;
    ++topsRebuilds_;
    tops_.resize(rows_.size() + 1);
    tops_[0] = 0;
    for (size_t i = 0; i < rows_.size(); ++i) tops_[i + 1] = tops_[i] + rows_[i].height;
    topsValid_ = true;
}

long long CKelListCtrl::TotalHeight() const
{
    // In fixed mode the total is a product, and tops_ is not touched.
    if (fixedHeight_ > 0) return static_cast<long long>(fixedHeight_) * GetRowCount();
    EnsureTops();
    return tops_.back();
}

long long CKelListCtrl::TotalWidth() const
{
    long long total = 0;
    for (const int width : columnWidths_) total += width;
    return total;
}

// In tops mode row may equal the count, which gives the total height.
long long CKelListCtrl::RowTop(int row) const
{
    if (fixedHeight_ > 0) return static_cast<long long>(fixedHeight_) * row;
    EnsureTops();
    return tops_[static_cast<size_t>(row)];
}

// E.g. with fixed height 20 and vpos_ 47 the view starts at content y 40.
long long CKelListCtrl::ViewTop() const
{
    // Fixed heights start the view at a whole row.
    if (fixedHeight_ > 0) return static_cast<long long>(vpos_ / fixedHeight_) * fixedHeight_;
    return vpos_;
}

int CKelListCtrl::RowFromContentY(long long y) const
{
    // Returns -1 for negative y, an empty list or y past the end. E.g. tops {0,20,20,50}: for y 20
    // upper_bound lands at index 3, giving row 2, so the zero-height row 1 is passed over.
    if (y < 0 || rows_.empty()) return -1;
    if (fixedHeight_ > 0) {
        const long long row = y / fixedHeight_;
        return row < GetRowCount() ? static_cast<int>(row) : -1;
    }
    EnsureTops();
    // The last row whose top is at or above y, skipping rows of no height.
    const auto after = std::upper_bound(tops_.begin(), tops_.end(), y);
    const long long row = (after - tops_.begin()) - 1;
    return row < GetRowCount() ? static_cast<int>(row) : -1;
}

int CKelListCtrl::RowUnder(POINT point) const
{
    const Geometry geometry = Layout();
    if (!PtInRect(&geometry.body, point)) return -1;
    // A client point becomes content y by adding the view top to its offset in the body.
    return RowFromContentY(ViewTop() + (point.y - geometry.body.top));
}

int CKelListCtrl::ColumnLeft(int column) const
{
    // Columns start hpos_ to the left of the list's left edge. column may equal the count, which
    // gives the right edge of the last column.
    long long left = static_cast<long long>(Layout().list.left) - hpos_;
    for (int c = 0; c < column; ++c) left += columnWidths_[static_cast<size_t>(c)];
    return ClampToInt(left);
}

int CKelListCtrl::ColumnUnder(int x) const
{
    const Geometry geometry = Layout();
    // -1 outside the list's horizontal span or past the last column.
    if (x < geometry.list.left || x >= geometry.list.right) return -1;
    long long left = static_cast<long long>(geometry.list.left) - hpos_;
    for (int c = 0; c < GetColumnCount(); ++c) {
        const long long right = left + columnWidths_[static_cast<size_t>(c)];
        if (x >= left && x < right) return c;
        left = right;
    }
    return -1;
}

int CKelListCtrl::ResizeColumnAt(int x) const
{
    // An edge counts when x is within kResizeZone pixels of a column's right edge; the first such
    // edge from the left wins.
    long long edge = static_cast<long long>(Layout().list.left) - hpos_;
    for (int c = 0; c < GetColumnCount(); ++c) {
        edge += columnWidths_[static_cast<size_t>(c)];
        if (std::llabs(x - edge) > kResizeZone) continue;
        // Right of an edge a hidden next column is the one to widen again.
        if (x > edge && c + 1 < GetColumnCount() && columnWidths_[static_cast<size_t>(c) + 1] == 0) return c + 1;
        return c;
    }
    return -1;
}

RECT CKelListCtrl::RowRect(int row) const
{
    // The full row across all columns in client coordinates, possibly outside the body, so callers
    // intersect. row must be a valid index into rows_.
    const Geometry geometry = Layout();
    const long long top = geometry.body.top + RowTop(row) - ViewTop();
    const long long left = static_cast<long long>(geometry.list.left) - hpos_;
    return RECT{ClampToInt(left), ClampToInt(top), ClampToInt(left + TotalWidth()),
                ClampToInt(top + rows_[static_cast<size_t>(row)].height)};
}

RECT CKelListCtrl::GetCellRect(int row, int column) const
{
    // row -1 gives the header cell; a bad row or column gives an empty rect.
    if (column < 0 || column >= GetColumnCount()) return RECT{};
    RECT rect{};
    if (row == -1) {
        rect = Layout().header;
    } else if (RowAt(row)) {
        rect = RowRect(row);
    } else {
        return RECT{};
    }
    rect.left = ColumnLeft(column);
    rect.right = rect.left + columnWidths_[static_cast<size_t>(column)];
    return rect;
}

RECT CKelListCtrl::Inset(const RECT& cell)
{
    // The cell's content area, which can come out inverted for cells narrower than twice the
    // inset.
    return RECT{cell.left + kCellInsetX, cell.top + kCellInsetY, cell.right - kCellInsetX, cell.bottom - kCellInsetY};
}

LCCONTEXT CKelListCtrl::Context(HDC dc) const
{
    LCCONTEXT context;
    context.dc = dc;
    context.imageList = imageList_.get();
    return context;
}

CKelListCtrl::Spot CKelListCtrl::ElementUnder(POINT point) const
{
    // Finds the topmost element whose Bounds, measured with measure_'s DC in the inset cell,
    // contains point. Empty cells and points past the last column give an invalid Spot.
    const Geometry geometry = Layout();
    int row = -1;
    if (PtInRect(&geometry.header, point)) {
        row = -1;
    } else if (PtInRect(&geometry.body, point)) {
        row = RowUnder(point);
        if (row < 0) return Spot{};
    } else {
        return Spot{};
    }
    const int column = ColumnUnder(point.x);
    const int count = GetElementCount(row, column);
    if (count == 0) return Spot{};
    const RECT cell = Inset(GetCellRect(row, column));
    const LCCONTEXT context = Context(measure_.Get());
    // The last drawn lies on top.
    for (int i = count - 1; i >= 0; --i) {
        const RECT bounds = GetElement(row, column, i)->Bounds(context, cell);
        if (PtInRect(&bounds, point)) return Spot{true, row, column, i};
    }
    return Spot{};
}

LCELEMENT* CKelListCtrl::ElementAt(const Spot& spot) const
{
    return spot.valid ? GetElement(spot.row, spot.column, spot.index) : nullptr;
}

// Scrolling and layout ---------------------------------------------------------

void CKelListCtrl::Update()
{
    // Does nothing before the window exists. While redraw is off it only records that an update is
    // owed, and WM_SETREDRAW replays it.
    if (!GetSafeHwnd()) return;
    if (!redraw_) {
        updatePending_ = true;
        return;
    }
    UpdateScrollBars();
    LayOutWindowElements();
    InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
}

int CKelListCtrl::MaxScrollPosition(bool vertical) const
{
    // The highest position is nMax - nPage + 1, or nMax when the page is 0; e.g. range 0..499 with
    // page 200 gives 300.
    const SCROLLINFO info = (vertical ? vbar_ : hbar_).GetScrollInfo(SIF_RANGE | SIF_PAGE);
    const long long page = info.nPage;
    const long long highest = page > 0 ? info.nMax - page + 1 : info.nMax;
    return ClampToInt(std::max(0LL, highest));
}

bool CKelListCtrl::UpdateScrollBars()
{
    // Returns whether either bar came or went, which resizes the body and so everything laid out
    // in it.
    const bool vBefore = vShown_;
    const bool hBefore = hShown_;
    const auto shown = [this](bool vertical) {
        const Geometry geometry = Layout();
        if (vertical) {
            if (style_ & LCS_VSCROLL) return true;
            return (style_ & LCS_AUTOVSCROLL) && TotalHeight() > geometry.body.bottom - geometry.body.top;
        }
        if (style_ & LCS_HSCROLL) return true;
        return (style_ & LCS_AUTOHSCROLL) && TotalWidth() > geometry.body.right - geometry.body.left;
    };
    // Each bar takes room from the other's view: vertical, horizontal, vertical again.
    vShown_ = shown(true);
    hShown_ = shown(false);
    vShown_ = shown(true);

    const Geometry geometry = Layout();
    const bool fixedThumb = (style_ & LCS_FIXEDSCROLLTHUMB) != 0;
    // With fixed rows, fixedHeight_-1 extra positions let the view top, rounded down to a whole
    // row, still reach the last row's bottom. Both modes give a highest position of total - body +
    // slack; e.g. total 1000, body 290, rows 20: 729, which rounds to 720 and shows 720..1010, so
    // the last row (980..1000) shows whole.
    const long long fixedSlack = fixedHeight_ > 0 ? fixedHeight_ - 1 : 0;

    SCROLLINFO vertical{};
    vertical.cbSize = sizeof vertical;
    vertical.fMask = SIF_RANGE | SIF_PAGE;
    const long long height = geometry.body.bottom - geometry.body.top;
    const long long totalHeight = TotalHeight();
    // Fixed-thumb bars get page 0 and a range that ends at the highest position; otherwise the
    // page is the body height less the slack.
    vertical.nMax = ClampToInt(fixedThumb ? totalHeight + fixedSlack - (height - 1) - 1 : totalHeight - 1);
    vertical.nPage = fixedThumb ? 0 : static_cast<UINT>(std::max(0LL, height - fixedSlack));
    vbar_.SetScrollInfo(vertical);

    SCROLLINFO horizontal{};
    horizontal.cbSize = sizeof horizontal;
    horizontal.fMask = SIF_RANGE | SIF_PAGE;
    const long long width = geometry.body.right - geometry.body.left;
    const long long totalWidth = TotalWidth();
    horizontal.nMax = ClampToInt(totalWidth - (fixedThumb ? width - 1 : 0) - 1);
    horizontal.nPage = fixedThumb ? 0 : static_cast<UINT>(std::max(0LL, width));
    hbar_.SetScrollInfo(horizontal);

    // Positions are clamped into the new ranges, e.g. after rows were deleted or the view grew.
    vpos_ = std::clamp(vpos_, 0, MaxScrollPosition(true));
    hpos_ = std::clamp(hpos_, 0, MaxScrollPosition(false));
    vbar_.SetScrollPos(vpos_);
    hbar_.SetScrollPos(hpos_);
    PlaceScrollBars(geometry);
    return vShown_ != vBefore || hShown_ != hBefore;
}

void CKelListCtrl::PlaceScrollBars(const Geometry& geometry)
{
    // Bars sit just right of and below the list rect, inside the frame. A bar already visible at
    // its rect is left alone, so repeated updates don't move it.
    const auto place = [](CKelScrollBar& bar, bool show, const RECT& rect) {
        const HWND hwnd = bar.GetSafeHwnd();
        if (!hwnd) return;
        const bool visible = (GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
        if (!show) {
            if (visible) ::ShowWindow(hwnd, SW_HIDE);
            return;
        }
        RECT now{};
        GetWindowRect(hwnd, &now);
        // GetWindowRect is in screen coordinates; mapping to the list's client makes it comparable
        // with rect.
        MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&now), 2);
        if (visible && EqualRect(&now, &rect)) return;
        SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    };
    const RECT& list = geometry.list;
    place(vbar_, vShown_, RECT{list.right, list.top, list.right + vThickness_, list.bottom});
    place(hbar_, hShown_, RECT{list.left, list.bottom, list.right, list.bottom + hThickness_});
}

void CKelListCtrl::LayOutWindowElements()
{
    // Places every element child in the header and in the rows that meet the body, clipped to what
    // shows. Children placed last time but not now are hidden. inLayout_ makes a nested call
    // return at once.
    if (!GetSafeHwnd() || inLayout_) return;
    if (!redraw_) {
        updatePending_ = true;
        return;
    }
    inLayout_ = true;
    shownNow_.clear();
    const Geometry geometry = Layout();
    const auto layRow = [&](Row& row, const RECT& rowRect, const RECT& visible) {
        long long left = static_cast<long long>(geometry.list.left) - hpos_;
        for (size_t c = 0; c < row.cells.size() && c < columnWidths_.size(); ++c) {
            // A column starting beyond the list's right edge can't show, so the rest of the row is
            // skipped.
            if (left > geometry.list.right) break;
            const RECT cell = Inset(RECT{ClampToInt(left), rowRect.top, ClampToInt(left + columnWidths_[c]),
                                         rowRect.bottom});
            for (const auto& element : row.cells[c].elements) {
                // Place reports whether the child shows; its handle is kept for the hide pass.
                if (element->Place(&cell, &visible)) shownNow_.push_back(element->GetChild());
            }
            left += columnWidths_[c];
        }
    };
    if (!IsEmpty(geometry.header)) layRow(header_, geometry.header, geometry.header);
    for (int r = RowFromContentY(ViewTop()); r >= 0 && r < GetRowCount(); ++r) {
        const RECT rowRect = RowRect(r);
        if (rowRect.top >= geometry.body.bottom) break;
        RECT visible{};
        IntersectRect(&visible, &rowRect, &geometry.body);
        layRow(rows_[static_cast<size_t>(r)], rowRect, visible);
    }
    // IsWindow skips children destroyed since the last layout; WM_PARENTNOTIFY also removes them
    // from both lists.
    for (const HWND child : shownBefore_) {
        if (std::find(shownNow_.begin(), shownNow_.end(), child) == shownNow_.end() && IsWindow(child)) {
            ::ShowWindow(child, SW_HIDE);
        }
    }
    shownBefore_.swap(shownNow_);
    inLayout_ = false;
}

// One line: a whole row in fixed mode, else kVariableLine pixels.
int CKelListCtrl::VerticalLine() const
{
    return fixedHeight_ > 0 ? fixedHeight_ : kVariableLine;
}

void CKelListCtrl::ScrollTo(bool vertical, long long position)
{
    // The position is clamped to 0..max and written to the bar. Children are laid out and the list
    // repaints only when the list's position actually changes.
    const int clamped = ClampToInt(std::clamp<long long>(position, 0, MaxScrollPosition(vertical)));
    int& current = vertical ? vpos_ : hpos_;
    (vertical ? vbar_ : hbar_).SetScrollPos(clamped);
    if (clamped == current) return;
    current = clamped;
    LayOutWindowElements();
    InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
}

void CKelListCtrl::OnScroll(bool vertical, int code)
{
    // The page is the bar's page, or kDefaultPage when the bar has none (fixed thumb). The thumb
    // codes read the position from the bar itself, not from the message.
    CKelScrollBar& bar = vertical ? vbar_ : hbar_;
    const long long line = vertical ? VerticalLine() : kHorizontalLine;
    const UINT barPage = bar.GetScrollInfo(SIF_PAGE).nPage;
    const long long page = barPage > 0 ? barPage : kDefaultPage;
    const long long position = vertical ? vpos_ : hpos_;
    switch (code) {
    case SB_LINEUP:
        ScrollTo(vertical, position - line);
        break;
    case SB_LINEDOWN:
        ScrollTo(vertical, position + line);
        break;
    case SB_PAGEUP:
        ScrollTo(vertical, position - page);
        break;
    case SB_PAGEDOWN:
        ScrollTo(vertical, position + page);
        break;
    case SB_TOP:
        ScrollTo(vertical, 0);
        break;
    case SB_BOTTOM:
        ScrollTo(vertical, MaxScrollPosition(vertical));
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        ScrollTo(vertical, bar.GetScrollPos());
        break;
    default:
        break;
    }
}

// Scrolls as little as it can: up to the row's top when the row is above the view, else until its
// bottom meets the view's bottom, but never past its top when the row is taller than the view.
// E.g. fixed 20, view 90, row 10 at 200..220: 220-90=130, rounded up to 140.
bool CKelListCtrl::EnsureVisible(int row)
{
    if (!RowAt(row)) return false;
    const Geometry geometry = Layout();
    const long long view = geometry.body.bottom - geometry.body.top;
    const long long top = RowTop(row);
    const long long bottom = top + rows_[static_cast<size_t>(row)].height;
    const long long viewTop = ViewTop();
    if (top < viewTop) {
        ScrollTo(true, top);
    } else if (bottom > viewTop + view) {
        long long position = bottom - view;
        // Whole rows at the top: round up to the next row's start.
        if (fixedHeight_ > 0) position = (position + fixedHeight_ - 1) / fixedHeight_ * fixedHeight_;
        ScrollTo(true, std::min(position, top));
    }
    return true;
}

// Mouse ----------------------------------------------------------------------

void CKelListCtrl::InvalidateRow(int row) const
{
    const HWND hwnd = GetSafeHwnd();
    if (!hwnd || !redraw_ || !RowAt(row)) return;
    const Geometry geometry = Layout();
    RECT rect = RowRect(row);
    rect.left = geometry.body.left;
    rect.right = geometry.body.right;
    RECT visible{};
    if (IntersectRect(&visible, &rect, &geometry.body)) InvalidateRect(hwnd, &visible, FALSE);
}

void CKelListCtrl::InvalidateHeader() const
{
    const HWND hwnd = GetSafeHwnd();
    if (!hwnd) return;
    const RECT header = Layout().header;
    if (!IsEmpty(header)) InvalidateRect(hwnd, &header, FALSE);
}

void CKelListCtrl::InvalidateElement(const Spot& spot) const
{
    if (!spot.valid) return;
    if (spot.row == -1) {
        InvalidateHeader();
    } else {
        InvalidateRow(spot.row);
    }
}

// Invalid rows count as none. The hot bit is set here directly, not through SetState, so no
// notification is sent.
void CKelListCtrl::SetHotRow(int row)
{
    if (!RowAt(row)) row = -1;
    if (row == hotRow_) return;
    if (Row* old = RowAt(hotRow_)) {
        old->state &= ~LCIS_HOT;
        InvalidateRow(hotRow_);
    }
    hotRow_ = row;
    if (Row* now = RowAt(row)) {
        now->state |= LCIS_HOT;
        InvalidateRow(row);
    }
}

// An element that refuses hover (OnMouseState returns false) leaves no hot element. An element
// that accepts is told its own row, column and index.
void CKelListCtrl::SetHotElement(const Spot& spot)
{
    if (spot == hotElement_) return;
    if (LCELEMENT* old = ElementAt(hotElement_)) {
        if (old->OnMouseState(LCMS_NONE)) InvalidateElement(hotElement_);
    }
    hotElement_ = Spot{};
    LCELEMENT* now = ElementAt(spot);
    if (!now || !now->OnMouseState(LCMS_HOVER)) return;
    now->row = spot.row;
    now->column = spot.column;
    now->index = spot.index;
    hotElement_ = spot;
    InvalidateElement(spot);
}

// The cursor changes at once only when the list itself, not a child, is under the pointer;
// otherwise WM_SETCURSOR applies cursor_ later.
void CKelListCtrl::SetCursorShape(HCURSOR cursor)
{
    cursor_ = cursor;
    POINT point{};
    GetCursorPos(&point);
    if (WindowFromPoint(point) == GetSafeHwnd()) SetCursor(cursor);
}

// Drops every hover look and stops the leave poll.
void CKelListCtrl::ClearHover()
{
    KillTimer(GetSafeHwnd(), kLeaveTimer);
    SetHotRow(-1);
    if (hotColumn_ >= 0) {
        hotColumn_ = -1;
        InvalidateHeader();
    }
    SetHotElement(Spot{});
}

// Over the list itself the list takes the capture, so it keeps getting moves after the pointer
// leaves. While a press is in progress the capture is kept wherever the pointer goes.
void CKelListCtrl::GuardCapture(POINT point)
{
    const HWND hwnd = GetSafeHwnd();
    POINT screen = point;
    ClientToScreen(hwnd, &screen);
    const HWND under = WindowFromPoint(screen);
    if (under == hwnd) {
        KillTimer(hwnd, kLeaveTimer);
        if (GetCapture() != hwnd) SetCapture(hwnd);
        return;
    }
    if (IsPressing()) return;
    if (GetCapture() == hwnd) ReleaseCapture();
    // Over an element's child (or a bar) the child gets the mouse; the row
    // stays hot until the pointer leaves the list altogether.
    if (under && IsChild(hwnd, under)) {
        SetTimer(hwnd, kLeaveTimer, kLeavePollMs, nullptr);
        return;
    }
    ClearHover();
}

// An element that accepts the press takes it. Otherwise the header starts a resize or a column
// press unless LCS_FIXEDHEADER is set. Otherwise the row under the point becomes pressed, hot,
// focused and selected, then NM_CLICK is sent. A false result from any of these returns before
// capture and focus, since the list may be gone.
void CKelListCtrl::OnButtonDown(POINT point)
{
    const HWND hwnd = GetSafeHwnd();
    const Geometry geometry = Layout();
    const Spot spot = ElementUnder(point);
    if (LCELEMENT* element = ElementAt(spot); element && element->OnMouseState(LCMS_PRESSED)) {
        element->row = spot.row;
        element->column = spot.column;
        element->index = spot.index;
        pressedElement_ = spot;
        hotElement_ = spot;
        InvalidateElement(spot);
        SetCapture(hwnd);
    } else if (PtInRect(&geometry.header, point)) {
        if (!(style_ & LCS_FIXEDHEADER)) {
            if (const int edge = ResizeColumnAt(point.x); edge >= 0) {
                resizeColumn_ = edge;
                resizeStartX_ = point.x;
                resizeStartWidth_ = columnWidths_[static_cast<size_t>(edge)];
                SetCapture(hwnd);
            } else if (const int column = ColumnUnder(point.x); column >= 0) {
                pressedColumn_ = hotColumn_ = column;
                InvalidateHeader();
                SetCapture(hwnd);
            }
        }
    } else if (const int row = RowUnder(point); row >= 0) {
        // The notified bits from before and after go into NM_CLICK as old and new state, so
        // uChanged shows whether the click changed them.
        const UINT before = rows_[static_cast<size_t>(row)].state & LCIS_NOTIFIED;
        SetState(row, LCIS_PRESSED | LCIS_HOT, LCIS_PRESSED | LCIS_HOT);
        if (!SetState(row, LCIS_FOCUSED, LCIS_FOCUSED) || !SetState(row, LCIS_SELECTED, LCIS_SELECTED)) return;
        const UINT after = rows_[static_cast<size_t>(row)].state & LCIS_NOTIFIED;
        if (!Notify(NM_CLICK, row, ColumnUnder(point.x), after, before, point, GetRowData(row))) return;
        SetCapture(hwnd);
    }
    if (GetSafeHwnd() == hwnd) SetFocus(hwnd);
}

void CKelListCtrl::OnMouseMove(POINT point)
{
    // During a resize the width follows the pointer from where the press began; e.g. start x 100,
    // width 80, pointer at 130 gives 110, and dragging far left stops at 0.
    if (resizeColumn_ >= 0) {
        SetColumnWidth(resizeColumn_, std::max(0, resizeStartWidth_ + static_cast<int>(point.x - resizeStartX_)));
        return;
    }
    POINT screen = point;
    ClientToScreen(GetSafeHwnd(), &screen);
    // over is false when a child or another window lies under the pointer; the hit tests below
    // then treat the point as outside.
    const bool over = WindowFromPoint(screen) == GetSafeHwnd();
    const Geometry geometry = Layout();
    const bool inHeader = over && PtInRect(&geometry.header, point);
    SetHotRow(over ? RowUnder(point) : -1);
    // While a header column is held, only it can be hot (sunken under the pointer).
    int column = inHeader ? ColumnUnder(point.x) : -1;
    if (pressedColumn_ >= 0 && column != pressedColumn_) column = -1;
    if (column != hotColumn_) {
        hotColumn_ = column;
        InvalidateHeader();
    }
    // While an element is pressed, the hot spot stays on it.
    if (!pressedElement_.valid) SetHotElement(over ? ElementUnder(point) : Spot{});
    const bool resizable = inHeader && !(style_ & LCS_FIXEDHEADER) && ResizeColumnAt(point.x) >= 0;
    const LCELEMENT* hot = ElementAt(hotElement_);
    // Cursor order: a resize edge, then the hand for a drawn (windowless) hot element, else the
    // arrow.
    SetCursorShape(resizable ? sizeCursor_ : hot && !hot->HasWindow() ? hand_ : arrow_);
    GuardCapture(point);
}

// Press state is cleared and capture released before any notification, so a handler finds the list
// at rest. An element fires only when released over the same spot it was pressed on.
void CKelListCtrl::OnButtonUp(POINT point)
{
    const HWND hwnd = GetSafeHwnd();
    const Spot pressed = pressedElement_;
    const int column = pressedColumn_;
    pressedElement_ = Spot{};
    pressedColumn_ = -1;
    resizeColumn_ = -1;
    if (GetCapture() == hwnd) ReleaseCapture();
    if (LCELEMENT* element = ElementAt(pressed)) {
        if (ElementUnder(point) == pressed) {
            element->OnClicked();
            InvalidateElement(pressed);
            LCELEMENTEVENT event;
            event.event = static_cast<UINT>(element->Type());
            event.index = pressed.index;
            event.element = element;
            // The event code is the element's type; the event and element pointers are only valid
            // during the call.
            if (!Notify(LVN_ELEMENTEVENT, pressed.row, pressed.column, 0, 0, POINT{},
                        reinterpret_cast<LPARAM>(&event))) {
                return;
            }
        }
        // Looked up again: the handler may have changed the cell.
        if (LCELEMENT* still = ElementAt(pressed)) {
            still->OnMouseState(LCMS_NONE);
            InvalidateElement(pressed);
        }
        if (hotElement_ == pressed) hotElement_ = Spot{};
    }
    if (column >= 0) {
        InvalidateHeader();
        if (hotColumn_ == column) hotColumn_ = -1;
        const Geometry geometry = Layout();
        // A column click is reported only when the release is over the column that was pressed.
        if (PtInRect(&geometry.header, point) && ColumnUnder(point.x) == column &&
            !Notify(LVN_COLUMNCLICK, -1, column, 0, 0, point)) {
            return;
        }
    }
    // Dropping LCIS_PRESSED sends no notification, since only focus and selection changes are
    // reported.
    if (pressedRow_ >= 0) SetState(pressedRow_, 0, LCIS_PRESSED);
    // A move at the release point refreshes hover, cursor and capture.
    if (GetSafeHwnd() == hwnd) OnMouseMove(point);
}

void CKelListCtrl::OnRightButtonDown(POINT point)
{
    const HWND hwnd = GetSafeHwnd();
    // NM_RCLICK carries the row's unchanged state as both old and new; the selection doesn't move.
    if (const int row = RowUnder(point); row >= 0) {
        const UINT state = rows_[static_cast<size_t>(row)].state & LCIS_NOTIFIED;
        if (!Notify(NM_RCLICK, row, ColumnUnder(point.x), state, state, point, GetRowData(row))) return;
    }
    if (GetSafeHwnd() == hwnd) SetFocus(hwnd);
}

void CKelListCtrl::OnDoubleClick(POINT point, int code)
{
    const Geometry geometry = Layout();
    // Double clicks anywhere in the list area are reported, even over empty space with row -1 and
    // row data 0.
    if (!PtInRect(&geometry.list, point)) return;
    const int row = RowUnder(point);
    Notify(code, row, ColumnUnder(point.x), 0, 0, point, GetRowData(row));
}

void CKelListCtrl::OnCommand(WPARAM wparam, LPARAM lparam)
{
    // Forwards a child's WM_COMMAND as LVN_ELEMENTEVENT, with the notification code and control id
    // from wparam and the cursor in client coordinates.
    const HWND child = reinterpret_cast<HWND>(lparam);
    if (!child) return;
    // The element whose child sent it, found by the handle: a shown one
    // first, since copies of an element share their child.
    Spot found;
    const auto search = [&](int row, const Row& source, bool shownOnly) {
        for (size_t c = 0; c < source.cells.size(); ++c) {
            const auto& elements = source.cells[c].elements;
            for (size_t i = 0; i < elements.size(); ++i) {
                if (elements[i]->GetChild() == child && (!shownOnly || elements[i]->IsShown())) {
                    found = Spot{true, row, static_cast<int>(c), static_cast<int>(i)};
                    return true;
                }
            }
        }
        return false;
    };
    // The header first, then the rows in order; the first pass looks only at shown elements and
    // the second at any.
    for (const bool shownOnly : {true, false}) {
        if (search(-1, header_, shownOnly)) break;
        bool done = false;
        for (int r = 0; r < GetRowCount() && !done; ++r) done = search(r, rows_[static_cast<size_t>(r)], shownOnly);
        if (done) break;
    }
    LCELEMENT* element = ElementAt(found);
    if (!element) return;
    LCELEMENTEVENT event;
    event.event = HIWORD(wparam);
    event.id = LOWORD(wparam);
    event.index = found.index;
    event.element = element;
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(GetSafeHwnd(), &cursor);
    Notify(LVN_ELEMENTEVENT, found.row, found.column, 0, 0, cursor, reinterpret_cast<LPARAM>(&event));
}

// Keyboard -------------------------------------------------------------------

int CKelListCtrl::PageRows(int from, int direction) const
{
    // Counts the rows that fit the body starting at from and moving in direction, at least 1; in
    // fixed mode it is simply view/height. E.g. heights 30, 40, 50 from row 0 with a view of 100:
    // 30+40=70 fits, adding 50 gives 120, so 2.
    const Geometry geometry = Layout();
    const int view = geometry.body.bottom - geometry.body.top;
    if (fixedHeight_ > 0) return std::max(1, view / fixedHeight_);
    int rows = 0;
    long long used = 0;
    for (int r = std::max(from, 0); r >= 0 && r < GetRowCount(); r += direction) {
        used += rows_[static_cast<size_t>(r)].height;
        if (used > view) break;
        ++rows;
    }
    return std::max(1, rows);
}

void CKelListCtrl::MoveFocus(int row)
{
    // The selection follows only if the focus notification left the list intact and the row has
    // been scrolled into view.
    if (!MoveState(LCIS_FOCUSED, row)) return;
    EnsureVisible(row);
    MoveState(LCIS_SELECTED, row);
}

void CKelListCtrl::OnKeyDown(UINT key)
{
    // Left and right scroll by kHorizontalLine; the other keys move focus and selection together.
    // With no focused row (-1), Down goes to row 0 and Up clamps to row 0. Space selects the
    // focused row.
    if (key == VK_LEFT || key == VK_RIGHT) {
        ScrollTo(false, static_cast<long long>(hpos_) + (key == VK_LEFT ? -kHorizontalLine : kHorizontalLine));
        return;
    }
    const int count = GetRowCount();
    if (count == 0) return;
    const int focused = focusedRow_;
    int target = focused;
    switch (key) {
    case VK_SPACE:
        if (focused >= 0) MoveState(LCIS_SELECTED, focused);
        return;
    case VK_PRIOR:
        target = focused - PageRows(focused, -1);
        break;
    case VK_NEXT:
        target = focused + PageRows(focused, 1);
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = count - 1;
        break;
    case VK_UP:
        target = focused - 1;
        break;
    case VK_DOWN:
        target = focused + 1;
        break;
    default:
        return;
    }
    MoveFocus(std::clamp(target, 0, count - 1));
}

// Painting -------------------------------------------------------------------

void CKelListCtrl::PaintArea(HDC target, const RECT& area)
{
    // Paint gets the buffer's DC and the whole client rect; PaintBody then limits the rows it
    // draws to that DC's clip box.
    buffer_.PaintArea(target, area, [this](HDC dc) {
        RECT client{};
        GetClientRect(GetSafeHwnd(), &client);
        Paint(dc, client);
    });
}

// A row image at least 4 pixels wide is a strip of four frames: 0 plain, 1 hot, 2 focused and
// selected, 3 focused only. E.g. a 400-wide image on a focused, selected row uses x 200..300.
// Without an image, selection is filled and focus is framed in the skin's colours.
void CKelListCtrl::DrawRowBack(HDC dc, const RECT& rect, const Row& row) const
{
    const bool focused = (row.state & LCIS_FOCUSED) != 0;
    const bool selected = (row.state & LCIS_SELECTED) != 0;
    if (row.image && row.image->EnsureLoaded() && row.image->Width() >= 4) {
        const int frame = selected && focused ? 2 : (row.state & LCIS_HOT) ? 1 : focused ? 3 : 0;
        const int width = row.image->Width() / 4;
        const int height = row.image->Height();
        if (colourKeyMode_ == 1) {
            // In colour-key mode 1 the image's bitmap goes through a memory DC and is blitted with
            // CKelImage::kColourKey left out.
            const CKelBitmapDC source(dc, 1, 1);
            const HBITMAP bitmap = row.image->GetHBITMAP();
            const HGDIOBJ old = SelectObject(source.Get(), bitmap);
            TransparentBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, source.Get(),
                           frame * width, 0, width, height, CKelImage::kColourKey);
            SelectObject(source.Get(), old);
        } else {
            row.image->DrawStretched(dc, Gdiplus::Rect(rect.left, rect.top, rect.right - rect.left,
                                                       rect.bottom - rect.top),
                                     Gdiplus::Rect(frame * width, 0, width, height));
        }
        return;
    }
    const CKelColorSet& colors = skin_.GetColors();
    if (selected) {
        Fill(dc, rect, selectionColour_ != CLR_INVALID ? selectionColour_ : colors[UI_COLOR_HIGHLIGHT]);
    }
    if (focused) {
        const CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(colors[UI_COLOR_TEXT]));
        FrameRect(dc, &rect, brush.Get());
    }
}

// Draws each non-empty cell that meets clip, clipped to its visible part. shift moves the content
// right and down by the same amount (1 for a sunken header cell). Columns are walked from
// rowRect.left, so callers pass a row rect that already includes hpos_.
void CKelListCtrl::DrawCells(HDC dc, const Row& row, const RECT& rowRect, const RECT& clip, int shift) const
{
    LCCONTEXT context = Context(dc);
    context.colourOverride = RowTextColour(row);
    long long left = rowRect.left;
    for (size_t c = 0; c < columnWidths_.size(); ++c) {
        const long long right = left + columnWidths_[c];
        if (left >= clip.right) break;
        if (right > clip.left && c < row.cells.size() && !row.cells[c].elements.empty()) {
            RECT cell{ClampToInt(left), rowRect.top, ClampToInt(right), rowRect.bottom};
            RECT visible{};
            if (IntersectRect(&visible, &cell, &clip)) {
                const ClipScope scope(dc, visible);
                OffsetRect(&cell, shift, shift);
                const RECT inset = Inset(cell);
                for (const auto& element : row.cells[c].elements) element->Draw(context, inset);
            }
        }
        left = right;
    }
}

// With a header image, the image is drawn once at the header's origin and cells get no face or
// rings. Otherwise the header and each cell get a raised face, sunken while the column is both
// pressed and under the pointer.
void CKelListCtrl::PaintHeader(HDC dc, const Geometry& geometry) const
{
    const RECT& header = geometry.header;
    if (IsEmpty(header)) return;
    const CKelColorSet& colors = skin_.GetColors();
    const ClipScope scope(dc, header);
    const bool image = headerImage_ && headerImage_->EnsureLoaded();
    if (image) {
        headerImage_->DrawAt(dc, header.left, header.top);
    } else {
        Fill(dc, header, colors[UI_COLOR_FACE3D]);
        DrawRings(dc, header, false, colors);
    }
    RECT rowRect = header;
    rowRect.left = ColumnLeft(0);
    long long left = rowRect.left;
    for (size_t c = 0; c < columnWidths_.size(); ++c) {
        const RECT cell{ClampToInt(left), header.top, ClampToInt(left + columnWidths_[c]), header.bottom};
        const bool sunken = static_cast<int>(c) == pressedColumn_ && static_cast<int>(c) == hotColumn_;
        if (!image && !IsEmpty(cell)) {
            Fill(dc, cell, colors[UI_COLOR_FACE3D]);
            DrawRings(dc, cell, sunken, colors);
        }
        if (c < header_.cells.size() && !header_.cells[c].elements.empty()) {
            // The single cell is passed as clip, so DrawCells draws only this column's elements.
            DrawCells(dc, header_, rowRect, cell, sunken ? 1 : 0);
        }
        left += columnWidths_[c];
    }
}

void CKelListCtrl::PaintBody(HDC dc, const Geometry& geometry) const
{
    const RECT& body = geometry.body;
    if (IsEmpty(body)) return;
    const ClipScope scope(dc, body);
    if (backImage_ && backImage_->EnsureLoaded()) {
        TileImage(dc, body, *backImage_);
    } else {
        Fill(dc, body, skin_.GetColors()[UI_COLOR_WINDOW]);
    }
    // Only the rows in the part being painted.
    RECT painted{};
    GetClipBox(dc, &painted);
    // skip is how far below the body top the painted part starts; e.g. clip top 200 and body top
    // 22 start the rows at view top + 178.
    const long long skip = std::max(0L, painted.top - body.top);
    for (int r = RowFromContentY(ViewTop() + skip); r >= 0 && r < GetRowCount(); ++r) {
        const RECT rowRect = RowRect(r);
        if (rowRect.top >= std::min(body.bottom, painted.bottom)) break;
        // Zero-height rows draw nothing.
        if (rowRect.bottom <= rowRect.top) continue;
        const Row& row = rows_[static_cast<size_t>(r)];
        DrawRowBack(dc, rowRect, row);
        RECT visible{};
        if (IntersectRect(&visible, &rowRect, &body)) DrawCells(dc, row, rowRect, visible, 0);
    }
}

void CKelListCtrl::Paint(HDC dc, const RECT& client)
{
    const Geometry geometry = Layout();
    const CKelColorSet& colors = skin_.GetColors();
    // Order: header, body, the corner square between two shown bars, then the frame over
    // everything.
    PaintHeader(dc, geometry);
    PaintBody(dc, geometry);
    if (vShown_ && hShown_) {
        Fill(dc, RECT{geometry.list.right, geometry.list.bottom, geometry.list.right + vThickness_,
                      geometry.list.bottom + hThickness_},
             colors[UI_COLOR_FACE3D]);
    }
    skin_.DrawFrame(dc, client);
}

LRESULT CKelListCtrl::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    switch (msg) {
    // Background erase is skipped; WM_PAINT covers the whole client through the buffer.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        const CKelPaintDC paint(GetSafeHwnd());
        PaintArea(paint.Get(), paint.PaintRect());
        return 0;
    }
    case WM_PRINTCLIENT: {
        // Paints into the given DC, limited to its clip box when it has one.
        const auto target = reinterpret_cast<HDC>(wparam);
        RECT area{};
        GetClientRect(GetSafeHwnd(), &area);
        RECT box{};
        if (GetClipBox(target, &box) != ERROR) IntersectRect(&area, &area, &box);
        PaintArea(target, area);
        return 0;
    }
    case WM_SIZE:
        Update();
        break;
    case WM_SETREDRAW:
        // Held off while a caller fills the list; everything is brought up
        // to date once when redrawing resumes.
        redraw_ = wparam != 0;
        if (redraw_ && updatePending_) {
            updatePending_ = false;
            Update();
        }
        return 0;
    case WM_IMAGE_READY:
        // An image reported ready repaints the whole list.
        InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        // Arrow keys and characters reach OnKeyDown instead of dialog navigation.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wparam));
        return 0;
    case WM_LBUTTONDOWN:
        // Handled whole: the base's focus grab must not run on a list a
        // handler has destroyed.
        OnButtonDown(point);
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(point);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(point);
        return 0;
    case WM_RBUTTONDOWN:
        OnRightButtonDown(point);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnDoubleClick(point, NM_DBLCLK);
        return 0;
    case WM_RBUTTONDBLCLK:
        OnDoubleClick(point, NM_RDBLCLK);
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lparam) != GetSafeHwnd() && IsPressing()) {
            // Someone else took the mouse: every press ends without a click.
            if (LCELEMENT* element = ElementAt(pressedElement_)) {
                element->OnMouseState(LCMS_NONE);
                InvalidateElement(pressedElement_);
            }
            pressedElement_ = Spot{};
            pressedColumn_ = -1;
            resizeColumn_ = -1;
            InvalidateHeader();
        }
        break;
    case WM_TIMER:
        // The leave poll: back over the list stops the poll, off the list and its children clears
        // hover, and over a child it keeps polling.
        if (wparam == kLeaveTimer) {
            POINT cursor{};
            GetCursorPos(&cursor);
            const HWND under = WindowFromPoint(cursor);
            if (under == GetSafeHwnd()) {
                KillTimer(GetSafeHwnd(), kLeaveTimer);
            } else if (!under || !IsChild(GetSafeHwnd(), under)) {
                ClearHover();
            }
            return 0;
        }
        break;
    case WM_SETCURSOR:
        // Only the list's own client area; children and the frame use the default handling.
        if (reinterpret_cast<HWND>(wparam) == GetSafeHwnd() && LOWORD(lparam) == HTCLIENT) {
            SetCursor(cursor_);
            return TRUE;
        }
        break;
    case WM_MOUSEWHEEL:
        // The wheel scrolls vertically unless only the horizontal bar shows, one line per message
        // whatever the delta's size.
        OnScroll(vShown_ || !hShown_, GET_WHEEL_DELTA_WPARAM(wparam) <= 0 ? SB_LINEDOWN : SB_LINEUP);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        OnScroll(msg == WM_VSCROLL, LOWORD(wparam));
        return 0;
    case WM_COMMAND: {
        const HWND hwnd = GetSafeHwnd();
        OnCommand(wparam, lparam);
        // The handler may have destroyed the list.
        if (GetSafeHwnd() != hwnd) return 0;
        break;
    }
    case WM_PARENTNOTIFY:
        // A destroyed child is dropped from both shown lists so the hide pass never uses its
        // handle.
        if (LOWORD(wparam) == WM_DESTROY) {
            const HWND child = reinterpret_cast<HWND>(lparam);
            std::erase(shownBefore_, child);
            std::erase(shownNow_, child);
        }
        break;
    case WM_DESTROY:
        KillTimer(GetSafeHwnd(), kLeaveTimer);
        shownBefore_.clear();
        shownNow_.clear();
        break;
    default:
        break;
    }
    return CKelWnd::WindowProc(msg, wparam, lparam);
}
