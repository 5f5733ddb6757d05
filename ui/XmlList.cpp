#include "ui/XmlList.h"

#include "controls/KelListWindowElement.h"
#include "services/KelDraw.h"
#include "ui/XmlComboBox.h"
#include "ui/XmlResolve.h"
#include "ui/XmlScroll.h"

#include <cstdlib>

namespace {

// Icons larger than this are refused: no cell shows them, and a huge cell
// would make the image list allocate for nothing.
constexpr int kMaxIcon = 256;

CKelPtr<CKelFont> FontOf(const LOGFONTA& font)
{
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
    const std::string& background = property.listImage.empty() ? property.GetBgImage() : property.listImage;
    SetBackgroundImage(XmlResolve::Image(background, hwnd, WM_IMAGE_READY));
    if (property.itemSize.cy > 0) SetAllRowHeights(property.itemSize.cy);
    for (const auto& header : property.headers) {
        SetHeaderHeight(header->height);
        if (!header->image.empty()) SetHeaderImage(XmlResolve::Image(header->image, hwnd, WM_IMAGE_READY));
        for (const auto& column : header->columns) {
            const int index = AddColumn(column->width);
            for (const auto& cell : column->elements) {
                if (const auto element = MakeElement(*cell)) AddElement(-1, index, *element);
            }
        }
    }
    AddRows();
    return 1;
}

void XmlList::SetupImageList()
{
    const XmlListControlProperty& property = Prop();
    const SIZE cell = property.imageListSize;
    if (property.imageListImage.empty() || cell.cx <= 0 || cell.cy <= 0 || cell.cx > kMaxIcon || cell.cy > kMaxIcon) {
        return;
    }
    CKelPtr<CKelImage> image = XmlResolve::Image(property.imageListImage);
    if (!image || !image->EnsureLoaded() || image->Width() < cell.cx || image->Height() < cell.cy) return;
    const COLORREF mask = property.imageListMask == CLR_INVALID ? CKelImage::kColourKey : property.imageListMask;
    // A 24-bit copy with the image's own transparent pixels in the mask
    // colour, as menus use: the image list takes a 32-bit strip for one with
    // alpha and ignores its mask.
    const CKelGdiHandle<HBITMAP> strip(KeyedCopy(*image, mask));
    HIMAGELIST list = ImageList_Create(cell.cx, cell.cy, ILC_COLOR24 | ILC_MASK, image->Width() / cell.cx, 4);
    if (!list) return;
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
        if (item->height > 0 && item->height != GetFixedRowHeight()) SetRowHeight(row, item->height);
        if (!item->image.empty()) SetRowImage(row, XmlResolve::Image(item->image, hwnd, WM_IMAGE_READY));
        SetRowData(row, static_cast<LPARAM>(std::strtol(item->data.c_str(), nullptr, 0)));
        const int columns = std::min(GetColumnCount(), static_cast<int>(item->elements.size()));
        for (int column = 0; column < columns; ++column) {
            if (const auto element = MakeElement(*item->elements[static_cast<size_t>(column)])) {
                AddElement(row, column, *element);
            }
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
        text->SetBkColor(cell.bgColor != CLR_INVALID ? cell.bgColor : cell.colors[UI_COLOR_WINDOW]);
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
        combo->SetSetup([definition, colors = cell.colors, font = FontOf(cell.font)](CKelComboBox& child) {
            if (font) child.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->Handle()));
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
        button->SetStateImage(XmlResolve::Image(cell.bgImage));
        button->SetSize(cell.size);
        made = std::move(button);
        break;
    }
    default:
        return nullptr;
    }
    made->SetAlign(cell.align ? cell.align : LCELEMENT::kDefaultAlign);
    made->SetMargin(SIZE{cell.margin.x, cell.margin.y});
    return made;
}
