/*
 * Builds a skinned list window from its parsed definition and gives scripts row and cell
 * operations. Create makes the window. OnCreated then applies colours, scroll-bar skins, the image
 * list, the background, the row height and each header's columns with their template elements, and
 * finally adds the LISTITEM rows through AddRows. MakeElement turns one cell definition into a
 * list element for both columns and rows. The script operations build their cells with MakeCell in
 * a small stack arena and touch the list only after every cell of the call is made.
 */
#include "ui/XmlList.h"

#include "controls/KelListWindowElement.h"
#include "services/KelDraw.h"
#include "ui/XmlComboBox.h"
#include "ui/XmlResolve.h"
#include "ui/XmlScroll.h"

#include <cstddef>
#include <cstdlib>
#include <memory_resource>
#include <vector>

namespace {

// Icons larger than this are refused: no cell shows them, and a huge cell
// would make the image list allocate for nothing.
constexpr int kMaxIcon = 256;

// Turns a cell's LOGFONT into a shared font.
CKelPtr<CKelFont> FontOf(const LOGFONTA& font)
{
    // An empty face name together with zero height counts as no font and yields an empty pointer,
    // so callers can test it before use.
    if (!font.lfFaceName[0] && !font.lfHeight) return {};
    return CKelFont::Get(font.lfHeight, font.lfWeight, font.lfItalic, font.lfUnderline, font.lfStrikeOut,
                         font.lfQuality, font.lfFaceName, false);
}

} // namespace

int XmlList::Create(HWND parent)
{
    return CreateChild(parent, [this](const XmlListControlProperty& property, const RECT& rect, HWND parentWnd,
                                      UINT id) {
        return CreateList(property.GetExStyle(), property.GetCreateStyle(), rect, parentWnd, id);
    });
}

int XmlList::OnCreated()
{
    const XmlListControlProperty& property = Prop();
    const HWND hwnd = GetSafeHwnd();
    Setup(1, property.GetColors());
    SetScrollSkins(XmlScrollSkin(property.scroll.vertical, ScrollBar(true).GetSafeHwnd()),
                   XmlScrollSkin(property.scroll.horizontal, ScrollBar(false).GetSafeHwnd()));
    SetupImageList();
    // A LISTVIEW image takes precedence; when it is empty the common BG image is used.
    const std::string& background = property.listImage.empty() ? property.GetBgImage() : property.listImage;
    SetBackgroundImage(XmlResolve::Image(background, hwnd, WM_IMAGE_READY));
    // A zero or negative ITEMSIZE height keeps the list's own row height.
    if (property.itemSize.cy > 0) SetAllRowHeights(property.itemSize.cy);
    for (const auto& header : property.headers) {
        // Each HEADER sets the height again, so the last header's height stands. An empty header
        // image leaves any earlier one in place.
        SetHeaderHeight(header->height);
        if (!header->image.empty()) SetHeaderImage(XmlResolve::Image(header->image, hwnd, WM_IMAGE_READY));
        for (const auto& column : header->columns) {
            const int index = AddColumn(column->width);
            for (const auto& cell : column->elements) {
                // Row -1 marks these as column template elements, as opposed to the real row
                // indices AddRows passes.
                AddElement(-1, index, MakeElement(*cell));
            }
        }
    }
    // Rows come after the columns because AddRows caps each row's elements at the current column
    // count.
    AddRows();
    return 1;
}

void XmlList::SetupImageList()
{
    const XmlListControlProperty& property = Prop();
    const SIZE cell = property.imageListSize;
    // An image name is required, and each side of the cell must be 1 to 256 pixels.
    if (property.imageListImage.empty() || cell.cx <= 0 || cell.cy <= 0 || cell.cx > kMaxIcon || cell.cy > kMaxIcon) {
        return;
    }
    CKelPtr<CKelImage> image = XmlResolve::Image(property.imageListImage);
    // The image must also load and hold at least one whole cell.
    if (!image || !image->EnsureLoaded() || image->Width() < cell.cx || image->Height() < cell.cy) return;
    // CLR_INVALID as the mask colour means the default colour key.
    const COLORREF mask = property.imageListMask == CLR_INVALID ? CKelImage::kColourKey : property.imageListMask;
    // A 24-bit copy with the image's own transparent pixels in the mask
    // colour, as menus use: the image list takes a 32-bit strip for one with
    // alpha and ignores its mask.
    const CKelGdiHandle<HBITMAP> strip(KeyedCopy(*image, mask));
    // The initial capacity is the number of whole cells across the strip, with growth by 4.
    // Example: a 160-pixel-wide strip with 16-pixel cells gives 160 / 16 = 10.
    HIMAGELIST list = ImageList_Create(cell.cx, cell.cy, ILC_COLOR24 | ILC_MASK, image->Width() / cell.cx, 4);
    if (!list) return;
    // If the strip could not be made or added, the image list is destroyed here; only a filled
    // list reaches SetImageList.
    if (!strip || ImageList_AddMasked(list, strip.Get(), mask) < 0) {
        ImageList_Destroy(list);
        return;
    }
    SetImageList(list);
}

void XmlList::AddRows()
{
    const XmlListControlProperty& property = Prop();
    const HWND hwnd = GetSafeHwnd();
    for (const auto& item : property.items) {
        const int row = AddRow();
        // An explicit height is applied only when it differs from the fixed row height.
        if (item->height > 0 && item->height != GetFixedRowHeight()) SetRowHeight(row, item->height);
        if (!item->image.empty()) SetRowImage(row, XmlResolve::Image(item->image, hwnd, WM_IMAGE_READY));
        // The data text is parsed with base 0. Example: "0x10" gives 16, "010" gives 8, and an
        // empty or non-numeric text gives 0.
        SetRowData(row, static_cast<LPARAM>(std::strtol(item->data.c_str(), nullptr, 0)));
        // Template elements beyond the column count are dropped; when there are fewer, the later
        // cells stay empty.
        const int columns = std::min(GetColumnCount(), static_cast<int>(item->elements.size()));
        for (int column = 0; column < columns; ++column) {
            AddElement(row, column, MakeElement(*item->elements[static_cast<size_t>(column)]));
        }
        if (item->select) SelectRow(row);
        // A handler of the selection may have destroyed the list.
        if (GetSafeHwnd() != hwnd) return;
    }
}

std::unique_ptr<LCELEMENT> XmlList::MakeElement(const XmlListControlElementProperty& cell) const
{
    const HWND hwnd = GetSafeHwnd();
    std::unique_ptr<LCELEMENT> made;
    switch (cell.type) {
    case LCTYPE_TEXT:
    case LCTYPE_LINK: {
        std::unique_ptr<LCTEXTELEMENT> text;
        if (cell.type == LCTYPE_LINK) {
            text = std::make_unique<LCLINKELEMENT>();
        } else {
            text = std::make_unique<LCTEXTELEMENT>();
        }
        text->SetText(XmlResolve::Text(cell.caption));
        text->SetTextColor(cell.colors[UI_COLOR_TEXT]);
        // A BG colour on the cell overrides the list's window colour.
        text->SetBkColor(cell.bgColor != CLR_INVALID ? cell.bgColor : cell.colors[UI_COLOR_WINDOW]);
        // The cell is opaque only when the list's mode is OPAQUE; any other mode gives
        // TRANSPARENT.
        text->SetBkMode(Prop().GetBkMode() == OPAQUE ? OPAQUE : TRANSPARENT);
        text->SetFont(FontOf(cell.font));
        made = std::move(text);
        break;
    }
    case LCTYPE_IMAGE: {
        auto image = std::make_unique<LCIMAGEELEMENT>();
        image->SetImageIndex(cell.imageIndex);
        made = std::move(image);
        break;
    }
    case LCTYPE_BTNIMAGE:
    case LCTYPE_CHKIMAGE: {
        std::unique_ptr<LCBTNIMAGEELEMENT> button;
        if (cell.type == LCTYPE_CHKIMAGE) {
            button = std::make_unique<LCCHKIMAGEELEMENT>();
        } else {
            button = std::make_unique<LCBTNIMAGEELEMENT>();
        }
        button->SetBaseIndex(cell.imageIndex);
        button->SetSize(cell.size);
        made = std::move(button);
        break;
    }
    case LCTYPE_PICTURE: {
        auto picture = std::make_unique<LCPICTUREELEMENT>();
        picture->SetPicture(XmlResolve::Image(cell.bgImage, hwnd, WM_IMAGE_READY));
        // Colour keying is switched on only when the cell's BG colour equals the default colour
        // key.
        picture->SetColourKey(cell.bgColor == CKelImage::kColourKey);
        made = std::move(picture);
        break;
    }
    case LCTYPE_WINDOW: {
        auto window = std::make_unique<LCWINDOWELEMENT>();
        window->SetSize(cell.size);
        made = std::move(window);
        break;
    }
    case LCTYPE_COMBOBOX: {
        auto combo = std::make_unique<LCCOMBOBOXELEMENT>();
        combo->SetSize(cell.size);
        // Run while the list is made: the definition outlives that.
        const auto* definition = dynamic_cast<const XmlListControlComboBoxElementProperty*>(&cell);
        // The font is resolved once here and the colours are copied into the closure, so the setup
        // works when the child combo box is created.
        combo->SetSetup([definition, colors = cell.colors, font = FontOf(cell.font)](CKelComboBox& child) {
            if (font) child.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->Handle()));
            // The cast yields null for a combo-box cell not built as the combo subclass; such a
            // cell gets only the colours.
            if (definition) {
                XmlSetupComboBox(child, definition->combo, colors, std::string());
            } else {
                child.SetColors(colors);
            }
        });
        made = std::move(combo);
        break;
    }
    case LCTYPE_CHECKBOX:
    case LCTYPE_BUTTON: {
        std::unique_ptr<LCBUTTONBASEELEMENT> button;
        if (cell.type == LCTYPE_CHECKBOX) {
            button = std::make_unique<LCCHECKBOXELEMENT>();
        } else {
            button = std::make_unique<LCBUTTONELEMENT>();
        }
        button->SetCaption(XmlResolve::Text(cell.caption));
        // Unlike picture cells, the state image is resolved without the list window or the ready
        // message.
        button->SetStateImage(XmlResolve::Image(cell.bgImage));
        button->SetSize(cell.size);
        made = std::move(button);
        break;
    }
    default:
        // An unknown type returns before align and margin, so callers get null.
        return nullptr;
    }
    // An align of 0 means none was given, so the element default is used.
    made->SetAlign(cell.align ? cell.align : LCELEMENT::kDefaultAlign);
    made->SetMargin(SIZE{cell.margin.x, cell.margin.y});
    return made;
}

void XmlList::DescribeEvent(UINT msg, WPARAM, LPARAM lparam, CKelVariant& args) const
{
    // Only notifications from this list's own window are described; other controls' WM_NOTIFY
    // messages are left alone.
    if (msg != WM_NOTIFY) return;
    const auto* record = reinterpret_cast<const NMLISTVIEW*>(lparam);
    if (record->hdr.hwndFrom != GetSafeHwnd()) return;
    // The same iSubItem goes out as both "subitem" and "column".
    args.Child(XmlControlArg::kItem).SetInt(record->iItem);
    args.Child(XmlControlArg::kSubItem).SetInt(record->iSubItem);
    args.Child(XmlControlArg::kColumn).SetInt(record->iSubItem);
}

// Script operations ------------------------------------------------------------

namespace {

namespace A = XmlControlArg;

// The column a "cells" child is named after, or -1.
int ColumnOf(const std::string& name, int columns)
{
    // Only names of one to nine decimal digits count; nine digits keep the value below
    // 1,000,000,000 and within int. Example with 3 columns: "2" and "02" give 2, while "3", "-1"
    // and "a" give -1.
    if (name.empty() || name.size() > 9) return -1;
    int column = 0;
    for (const char c : name) {
        if (c < '0' || c > '9') return -1;
        column = column * 10 + (c - '0');
    }
    return column < columns ? column : -1;
}

// Elements made for a row, each with its column, in order.
using MadeElements = std::pmr::vector<std::pair<int, std::unique_ptr<LCELEMENT>>>;

// Room for the elements of a row of a few cells, on the stack: the list of
// them lives for one call, and a heap block per row is a cost a script
// filling a list pays thousands of times.
class MadeRoom {
public:
    // Allocations come from the 256-byte buffer first. When it runs out, the monotonic resource
    // draws from the default memory resource, and nothing is freed before the room is destroyed.
    std::pmr::memory_resource* Resource() { return &arena_; }

private:
    alignas(std::max_align_t) std::byte room_[256];
    std::pmr::monotonic_buffer_resource arena_{room_, sizeof room_};
};

// The elements a script's cell describes, added to made under column: a text
// alone, or a table of an image-list "index", a registered or file "image"
// and a "text" in "textcolor" on "bgcolor". False when a colour is malformed.
bool MakeCell(const XmlList& list, CKelVariant& cell, int column, MadeElements& made)
{
    const XmlListControlProperty& property = *list.TypedProperty();
    const CKelColorSet& colors = property.GetColors();
    // Read from the variant as the element takes it: valid until the next
    // read of the same variant.
    const char* text = "";
    COLORREF textColour = colors[UI_COLOR_TEXT];
    COLORREF bgColour = colors[UI_COLOR_WINDOW];
    bool hasText = true;
    // A cell without children is a plain string and becomes a single text element.
    if (cell.ChildCount() == 0) {
        text = cell.AsString();
    } else {
        XmlControlCall in(cell, nullptr);
        // A colour that is present but malformed rejects the whole cell; a missing one keeps the
        // list colour.
        if (in.Has(A::kTextColor) && !in.Colour(A::kTextColor, textColour)) return false;
        if (in.Has(A::kBgColor) && !in.Colour(A::kBgColor, bgColour)) return false;
        if (in.Has(A::kIndex)) {
            int index = 0;
            // A negative or unreadable index fails the cell.
            if (!in.Int(A::kIndex, index) || index < 0) return false;
            auto icon = std::make_unique<LCIMAGEELEMENT>();
            icon->SetImageIndex(index);
            // Within one column the elements go in the order icon, picture, text.
            made.emplace_back(column, std::move(icon));
        }
        if (in.Has(A::kImage)) {
            auto picture = std::make_unique<LCPICTUREELEMENT>();
            picture->SetPicture(XmlResolve::Image(in.Text(A::kImage), list.GetSafeHwnd(), CKelListCtrl::WM_IMAGE_READY));
            // Pictures set from scripts always use colour keying.
            picture->SetColourKey(true);
            made.emplace_back(column, std::move(picture));
        }
        if (CKelVariant* given = cell.Find(A::kText)) text = given->AsString();
        else hasText = false;
    }
    if (hasText) {
        auto element = std::make_unique<LCTEXTELEMENT>();
        element->SetText(text);
        element->SetTextColor(textColour);
        element->SetBkColor(bgColour);
        element->SetBkMode(property.GetBkMode() == OPAQUE ? OPAQUE : TRANSPARENT);
        made.emplace_back(column, std::move(element));
    }
    return true;
}

void PutCells(XmlList& list, int row, MadeElements& made)
{
    // Each element is moved into the list, which leaves made holding empty pointers.
    for (auto& [column, element] : made) list.AddElement(row, column, std::move(element));
}

// The row argument: present and naming a row.
bool RowArg(XmlList& list, XmlControlCall& call, int& row)
{
    // The row must already exist: 0 <= row < row count.
    return call.Int(A::kRow, row) && row >= 0 && row < list.GetRowCount();
}

bool InsertRow(XmlList& list, XmlControlCall& call)
{
    // Without a row the new row goes at the end. A given row may equal the count to append.
    // Example: with 5 rows, 5 appends and 6 fails.
    int row = list.GetRowCount();
    if (call.Has(A::kRow) && (!call.Int(A::kRow, row) || row < 0 || row > list.GetRowCount())) return false;
    LONGLONG data = 0;
    if (call.Has(A::kData) && !call.Int64(A::kData, data)) return false;
    // Every cell is made before the row is: a bad one changes nothing.
    MadeRoom room;
    MadeElements made(room.Resource());
    if (call.Has(A::kCells)) {
        const CKelVariant& cells = call.Arg(A::kCells);
        // Reserving once stops vector growth from using up the monotonic arena with blocks that
        // are never freed.
        made.reserve(static_cast<size_t>(cells.ChildCount()));
        // Cells are keyed by column number. Example: {"0": "Name", "2": {...}} fills columns 0 and
        // 2 and leaves column 1 empty.
        for (const auto& [name, cell] : cells.GetChildren()) {
            const int column = ColumnOf(name, list.GetColumnCount());
            if (column < 0 || !MakeCell(list, *cell, column, made)) return false;
        }
    }
    // The index the list actually gives the row is used from here on and is written back to the
    // call as "row".
    row = list.InsertRow(row);
    if (row < 0) return false;
    list.SetRowData(row, static_cast<LPARAM>(data));
    PutCells(list, row, made);
    call.SetInt(A::kRow, row);
    return true;
}

bool SetCell(XmlList& list, XmlControlCall& call)
{
    int row = 0;
    int column = 0;
    if (!RowArg(list, call, row) || !call.Int(A::kColumn, column) || column < 0 || column >= list.GetColumnCount()) {
        return false;
    }
    MadeRoom room;
    MadeElements made(room.Resource());
    // The element is taken from "cell" when present, otherwise from "text".
    CKelVariant& given = call.Has(A::kCell) ? call.Arg(A::kCell) : call.Arg(A::kText);
    if (!MakeCell(list, given, column, made)) return false;
    // The cell is cleared only after MakeCell succeeds, so a malformed colour leaves the old
    // content.
    list.ClearCell(row, column);
    PutCells(list, row, made);
    return true;
}

bool GetCell(XmlList& list, XmlControlCall& call)
{
    int row = 0;
    int column = 0;
    if (!RowArg(list, call, row) || !call.Int(A::kColumn, column) || column < 0 || column >= list.GetColumnCount()) {
        return false;
    }
    std::string text;
    // Links count too, since the link element derives from the text element. A cell with no text
    // element yields an empty string.
    for (int i = 0; i < list.GetElementCount(row, column); ++i) {
        const LCELEMENT* element = list.GetElement(row, column, i);
        if (const auto* textElement = dynamic_cast<const LCTEXTELEMENT*>(element)) {
            text = textElement->GetText();
            break;
        }
    }
    call.SetText(A::kText, text);
    return true;
}

bool DeleteRow(XmlList& list, XmlControlCall& call)
{
    int row = 0;
    // The result is that of the list's own DeleteRow.
    return RowArg(list, call, row) && list.DeleteRow(row);
}

bool DeleteAllRows(XmlList& list, XmlControlCall&)
{
    list.DeleteAllRows();
    return true;
}

bool GetRowCount(XmlList& list, XmlControlCall& call)
{
    call.SetInt(A::kCount, list.GetRowCount());
    return true;
}

bool EnsureVisible(XmlList& list, XmlControlCall& call)
{
    int row = 0;
    return RowArg(list, call, row) && list.EnsureVisible(row);
}

bool SetRowData(XmlList& list, XmlControlCall& call)
{
    int row = 0;
    LONGLONG data = 0;
    // The row and the data must both be valid before anything is stored.
    return RowArg(list, call, row) && call.Int64(A::kData, data) && list.SetRowData(row, static_cast<LPARAM>(data));
}

bool GetRowData(XmlList& list, XmlControlCall& call)
{
    int row = 0;
    if (!RowArg(list, call, row)) return false;
    call.SetInt(A::kData, static_cast<int>(list.GetRowData(row)));
    return true;
}

// The value of a list is its selected row, -1 for none.
bool GetValue(XmlList& list, XmlControlCall& call)
{
    call.SetInt(A::kValue, list.GetSelectedRow());
    return true;
}

bool SetValue(XmlList& list, XmlControlCall& call)
{
    int row = 0;
    if (!call.Int(A::kValue, row) || row < 0 || row >= list.GetRowCount()) return false;
    const HWND hwnd = list.GetSafeHwnd();
    // The selection's notifications may reach a script that destroys the list.
    if (!list.SelectRow(row) || list.GetSafeHwnd() != hwnd) return false;
    // Only after a successful selection is the row scrolled into view.
    list.EnsureVisible(row);
    return true;
}

// These are the names scripts use to call each operation.
const XmlControlOp kListOps[] = {
    XmlOp<InsertRow>("InsertRow"),
    XmlOp<SetCell>("SetCell"),
    XmlOp<GetCell>("GetCell"),
    XmlOp<DeleteRow>("DeleteRow"),
    XmlOp<DeleteAllRows>("DeleteAllRows"),
    XmlOp<GetRowCount>("GetRowCount"),
    XmlOp<EnsureVisible>("EnsureVisible"),
    XmlOp<SetRowData>("SetRowData"),
    XmlOp<GetRowData>("GetRowData"),
    XmlOp<GetValue>("GetValue"),
    XmlOp<SetValue>("SetValue"),
};

} // namespace

XmlControlOpList XmlList::ScriptOps()
{
    return XmlOps(kListOps);
}
