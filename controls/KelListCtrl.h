#pragma once
#include "action/KelPtr.h"
#include "controls/KelControlSkin.h"
#include "controls/KelListElement.h"
#include "controls/KelMemDC.h"
#include "controls/KelScrollBar.h"
#include "controls/KelWnd.h"
#include "services/KelImage.h"
#include "wnd/KelDC.h"

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <vector>

// Styles of the list (the control's own bits of the window style).
enum KelListStyle : DWORD {
    LCS_FIXEDHEADER = 0x100,  // header columns are neither pressed nor resized
    LCS_FIXEDSCROLLTHUMB = 0x200,
    LCS_VSCROLL = 0x400,  // vertical bar always shown
    LCS_HSCROLL = 0x800,  // horizontal bar always shown
    LCS_AUTOVSCROLL = 0x1000,  // shown while the rows are taller than the body
    LCS_AUTOHSCROLL = 0x2000,  // shown while the columns are wider than the body
    LCS_NOCOLUMNHEADER = 0x4000,
};

// Row state bits; notifications carry state & LCIS_NOTIFIED.
enum KelListItemState : UINT {
    LCIS_FOCUSED = 0x1,
    LCIS_SELECTED = 0x2,
    LCIS_PRESSED = 0x8,
    LCIS_HOT = 0x10,
    LCIS_NOTIFIED = 0x1F,
};

// The list control's own notification: an element was clicked, or a window
// element's child sent WM_COMMAND. NMLISTVIEW::lParam points to the record.
inline constexpr int LVN_ELEMENTEVENT = -98;

struct LCELEMENTEVENT {
    // The clicked element's LCTYPE_*, or the child's WM_COMMAND notification code.
    UINT event = 0;
    // The child's control ID; 0 for a clicked element.
    UINT id = 0;
    int index = -1;
    LCELEMENT* element = nullptr;
};

// The skinned multi-column list ("GameListView", not the Windows list view):
// its own rows and columns of cells holding elements, drawn off-screen, with
// two skinned scroll bars (IDs 100 and 101), hover and press per row, header
// column and element, and WM_NOTIFY records laid out like NMLISTVIEW.
//
// Rows and columns are 0-based; row -1 is the header. Every operation checks
// its indexes. A notification's handler may delete the rows or destroy the
// list: the list checks after every send that what it was about still exists.
class CKelListCtrl : public CKelWnd {
public:
    static constexpr const char* kClassName = "GameListView";
    static constexpr UINT WM_IMAGE_READY = WM_USER + 1000;
    static constexpr UINT kVerticalBarId = 100;
    static constexpr UINT kHorizontalBarId = 101;
    // The window styles that add LCS_VSCROLL and LCS_HSCROLL at creation.
    static constexpr DWORD kVScrollWindowStyle = 0x200000;
    static constexpr DWORD kHScrollWindowStyle = 0x100000;
    // Pixels around a column's right edge where a press starts a resize.
    static constexpr int kResizeZone = 5;
    // A cell's elements are laid out this far inside it.
    static constexpr int kCellInsetX = 4;
    static constexpr int kCellInsetY = 2;
    static constexpr int kHorizontalLine = 16;
    // The vertical line while rows have their own heights.
    static constexpr int kVariableLine = 20;
    static constexpr int kDefaultPage = 100;
    // Child IDs the list gives window elements' children it makes.
    static constexpr UINT kFirstChildId = 1000;

    CKelListCtrl();
    ~CKelListCtrl() override;

    BOOL CreateList(DWORD exStyle, DWORD style, const RECT& rect, HWND parent, UINT id);

    // Colour-key mode (row images keyed on 0xFF00FF when 1, else alpha
    // blended) and colours; LCS_NOCOLUMNHEADER takes the header away.
    void Setup(int colourKeyMode, const CKelColorSet& colors);
    void SetScrollSkins(CKelScrollSkin vertical, CKelScrollSkin horizontal);
    void SetImageList(HIMAGELIST imageList);  // owned from now on
    HIMAGELIST GetImageList() const { return imageList_.get(); }
    void SetHeaderImage(CKelPtr<CKelImage> image);
    void SetBackgroundImage(CKelPtr<CKelImage> image);
    // The fill of selected rows without a row image; CLR_INVALID: the colour
    // set's highlight.
    void SetSelectionColor(COLORREF colour);

    // Where the notifications go instead of the parent (a popup list's
    // parent is its top-level owner); null: the parent.
    void SetNotifyWindow(HWND hwnd) { notifyWindow_ = hwnd; }

    int AddColumn(int width);
    int AddRow();
    // A new empty row at before (0 to the row count), height pixels high (less
    // than 0: the rows' fixed height): its index, or -1. Rows from there on
    // move down one, with their states.
    int InsertRow(int before, int height = -1);
    // The row goes, then LVN_DELETEITEM tells the parent; rows below move up.
    bool DeleteRow(int row);
    // The cell's elements go (their windows with them); false when the row
    // (-1: the header) or column does not exist.
    bool ClearCell(int row, int column);
    // A clone of element appended to the cell: its index, or -1 when the row
    // or column does not exist. A window element without a child gets one.
    int AddElement(int row, int column, const LCELEMENT& element);
    // The same with the element itself, which the list then owns (null adds
    // nothing and gives -1).
    int AddElement(int row, int column, std::unique_ptr<LCELEMENT> element);
    bool SetRowHeight(int row, int height);
    // 0 or less: rows keep their own heights.
    void SetAllRowHeights(int height);
    void SetHeaderHeight(int height);
    bool SetColumnWidth(int column, int width);
    bool SetRowData(int row, LPARAM data);
    LPARAM GetRowData(int row) const;
    bool SetRowImage(int row, CKelPtr<CKelImage> image);
    bool SelectRow(int row);
    // LCIS_* bits in mask replaced by bits; LVN_ITEMCHANGED when the focused
    // or selected bit changed.
    bool SetState(int row, UINT bits, UINT mask);
    UINT GetState(int row) const;
    bool EnsureVisible(int row);
    // LVN_DELETEALLITEMS, LVN_DELETEITEM per row, then the rows go. Indexes,
    // element records and the scroll position are reset first, so handlers
    // that add or delete rows meanwhile change only the new contents.
    void DeleteAllRows();

    int GetRowCount() const { return static_cast<int>(rows_.size()); }
    // How often the row tops were worked out again over every row (each such
    // pass walks all rows): filling a list must not do it per row.
    unsigned GetTopsRebuilds() const { return topsRebuilds_; }
    int GetColumnCount() const { return static_cast<int>(columnWidths_.size()); }
    int GetColumnWidth(int column) const;
    int GetRowHeight(int row) const;
    int GetFixedRowHeight() const { return fixedHeight_; }
    int GetHeaderHeight() const { return headerHeight_; }
    int GetFocusedRow() const { return focusedRow_; }
    int GetSelectedRow() const { return selectedRow_; }
    int GetHotRow() const { return hotRow_; }
    int GetHotColumn() const { return hotColumn_; }
    // The element, or null when any index is out of range.
    LCELEMENT* GetElement(int row, int column, int index) const;
    int GetElementCount(int row, int column) const;
    // A cell in client coordinates (row -1: the header), scrolled; empty when
    // the row or column does not exist.
    RECT GetCellRect(int row, int column) const;
    // The client area less the frame and the shown bars: header and body.
    RECT GetListArea() const { return Layout().list; }
    int GetScrollPosition(bool vertical) const { return vertical ? vpos_ : hpos_; }
    bool IsScrollBarShown(bool vertical) const { return vertical ? vShown_ : hShown_; }
    CKelScrollBar& ScrollBar(bool vertical) { return vertical ? vbar_ : hbar_; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;

    // The elements of one cell, in order. Nearly every cell holds one: that
    // one is kept without a vector of its own, which halves what a row costs.
    class CellElements {
    public:
        class Iterator {
        public:
            Iterator(const CellElements& elements, size_t at) : elements_(&elements), at_(at) {}
            const std::unique_ptr<LCELEMENT>& operator*() const { return (*elements_)[at_]; }
            Iterator& operator++()
            {
                ++at_;
                return *this;
            }
            bool operator!=(const Iterator& other) const { return at_ != other.at_; }

        private:
            const CellElements* elements_;
            size_t at_;
        };

        bool empty() const { return !first_; }
        size_t size() const { return first_ ? 1 + rest_.size() : 0; }
        const std::unique_ptr<LCELEMENT>& operator[](size_t at) const { return at == 0 ? first_ : rest_[at - 1]; }
        Iterator begin() const { return {*this, 0}; }
        Iterator end() const { return {*this, size()}; }
        void push_back(std::unique_ptr<LCELEMENT> element)
        {
            if (first_) rest_.push_back(std::move(element));
            else first_ = std::move(element);
        }
        void clear()
        {
            first_.reset();
            rest_.clear();
        }

    private:
        std::unique_ptr<LCELEMENT> first_;
        std::vector<std::unique_ptr<LCELEMENT>> rest_;
    };
    struct Cell {
        CellElements elements;
    };
    struct Row {
        Row() = default;
        Row(Row&&) noexcept = default;
        Row& operator=(Row&&) noexcept = default;

        int height = 0;
        std::vector<Cell> cells;
        CKelPtr<CKelImage> image;
        UINT state = 0;
        LPARAM data = 0;
    };

    // A row's look beneath its elements: the row image's state frame, or the
    // selection fill and the focus outline.
    virtual void DrawRowBack(HDC dc, const RECT& rect, const Row& row) const;
    // The colour a row's texts are drawn in instead of their own; CLR_INVALID: their own.
    virtual COLORREF RowTextColour(const Row&) const { return CLR_INVALID; }

private:
    // An element found under the pointer: row (-1 header), column, index.
    struct Spot {
        bool valid = false;
        int row = 0;
        int column = 0;
        int index = 0;

        bool operator==(const Spot& other) const
        {
            return valid == other.valid && (!valid || (row == other.row && column == other.column &&
                                                       index == other.index));
        }
    };
    // The list area: client less frame and shown bars; header on top.
    struct Geometry {
        RECT list{};
        RECT header{};
        RECT body{};
    };

    Geometry Layout() const;
    Row* RowAt(int row);
    const Row* RowAt(int row) const;
    long long TotalHeight() const;
    long long TotalWidth() const;
    long long RowTop(int row) const;
    void EnsureTops() const;
    // The content y at the body's top (row tops are in content coordinates).
    long long ViewTop() const;
    int RowFromContentY(long long y) const;
    // The row under a client point in the body, or -1.
    int RowUnder(POINT point) const;
    int ColumnUnder(int x) const;
    int ColumnLeft(int column) const;
    // The column whose edge a header press at x would resize, or -1.
    int ResizeColumnAt(int x) const;
    RECT RowRect(int row) const;
    static RECT Inset(const RECT& cell);
    Spot ElementUnder(POINT point) const;
    LCELEMENT* ElementAt(const Spot& spot) const;
    LCCONTEXT Context(HDC dc) const;

    // Scroll bars and window elements after a geometry change.
    void Update();
    // True when a bar came or went.
    bool UpdateScrollBars();
    void PlaceScrollBars(const Geometry& geometry);
    void LayOutWindowElements();
    void ScrollTo(bool vertical, long long position);
    void OnScroll(bool vertical, int code);
    int MaxScrollPosition(bool vertical) const;
    int VerticalLine() const;

    // WM_NOTIFY to the parent; false when the list or its rows changed under
    // the handler (destroyed, rows deleted), so the caller must stop.
    bool Notify(int code, int row, int column, UINT newState = 0, UINT oldState = 0, POINT at = {},
                LPARAM lparam = 0);
    bool SendItemChanged(int row, UINT oldState, UINT newState);
    // Moves a state bit from the row that has it to row (-1: nobody).
    bool MoveState(UINT bit, int row);
    int& IndexOf(UINT bit);

    void OnButtonDown(POINT point);
    void OnMouseMove(POINT point);
    void OnButtonUp(POINT point);
    void OnRightButtonDown(POINT point);
    void OnDoubleClick(POINT point, int code);
    void OnKeyDown(UINT key);
    void OnCommand(WPARAM wparam, LPARAM lparam);
    void MoveFocus(int row);
    int PageRows(int from, int direction) const;
    void SetHotRow(int row);
    void SetHotElement(const Spot& spot);
    void SetCursorShape(HCURSOR cursor);
    void ClearHover();
    // Capture while the pointer is over the list itself; let go over its
    // children so they get their clicks.
    void GuardCapture(POINT point);
    bool IsPressing() const { return pressedElement_.valid || pressedColumn_ >= 0 || resizeColumn_ >= 0; }
    void InvalidateRow(int row) const;
    void InvalidateHeader() const;
    void InvalidateElement(const Spot& spot) const;
    // Every row index the list keeps, for moving them when rows come or go.
    template <class Fn>
    void ForEachRowIndex(Fn&& fn);

    // The client area's part area, painted off-screen and copied to target.
    void PaintArea(HDC target, const RECT& area);
    void Paint(HDC dc, const RECT& client);
    void PaintHeader(HDC dc, const Geometry& geometry) const;
    void PaintBody(HDC dc, const Geometry& geometry) const;
    void DrawCells(HDC dc, const Row& row, const RECT& rowRect, const RECT& clip, int shift) const;

    struct ImageListDeleter {
        void operator()(HIMAGELIST list) const { ImageList_Destroy(list); }
    };

    CKelControlSkin skin_;
    DWORD style_ = 0;
    DWORD exStyle_ = 0;
    int colourKeyMode_ = 1;
    COLORREF selectionColour_ = CLR_INVALID;

    int pressedColumn_ = -1;
    int hotColumn_ = -1;
    int resizeColumn_ = -1;
    int resizeStartX_ = 0;
    int resizeStartWidth_ = 0;

    Row header_;
    int headerHeight_ = 0;
    std::vector<int> columnWidths_;
    int fixedHeight_ = -1;

    int pressedRow_ = -1;
    int hotRow_ = -1;
    int focusedRow_ = -1;
    int selectedRow_ = -1;
    std::vector<Row> rows_;
    // Row tops in content coordinates while rows have their own heights,
    // one more than the rows; rebuilt after a height changes.
    mutable std::vector<long long> tops_;
    mutable bool topsValid_ = true;
    mutable unsigned topsRebuilds_ = 0;
    bool inLayout_ = false;
    // WM_SETREDRAW: while off, updates wait for it to come on again.
    bool redraw_ = true;
    bool updatePending_ = false;

    CKelBackBuffer buffer_;
    CKelBitmapDC measure_{nullptr, 1, 1};
    HCURSOR arrow_;
    HCURSOR sizeCursor_;
    HCURSOR hand_;
    HCURSOR cursor_;

    CKelPtr<CKelImage> headerImage_;
    CKelPtr<CKelImage> backImage_;
    std::unique_ptr<std::remove_pointer_t<HIMAGELIST>, ImageListDeleter> imageList_;

    CKelScrollBar vbar_;
    CKelScrollBar hbar_;
    int vThickness_ = 0;
    int hThickness_ = 0;
    bool vShown_ = false;
    bool hShown_ = false;
    int vpos_ = 0;
    int hpos_ = 0;

    std::vector<HWND> shownBefore_;
    std::vector<HWND> shownNow_;
    Spot hotElement_;
    Spot pressedElement_;
    // Advanced whenever rows go, so a caller holding an index learns it is stale.
    unsigned generation_ = 0;
    UINT nextChildId_ = kFirstChildId;
    HWND notifyWindow_ = nullptr;
};
