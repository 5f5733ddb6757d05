/*
 * Parses a list definition one element at a time, keeping three cursors between calls: the current
 * header, the element vector of the current column or item, and the current cell. HEADER, COLUMN
 * and LISTITEM move the cursors and clear the cell. ELEMENT adds a cell to the current owner and
 * makes it the current cell, after which FONT, BG and COLORS go to that cell instead of the
 * control. While the current cell is a combo box, the elements that follow fill its combo
 * settings.
 */
#include "ui/XmlListControl.h"

#include "ui/XmlAttributes.h"

namespace {

constexpr int kComboBoxCell = 8;  // LCTYPE_COMBOBOX

} // namespace

int XmlListControlLoader::Load(const XmlElement& element)
{
    // The common parts are tried first, and the first parser that returns nonzero claims the
    // element; anything left goes to LoadOwn.
    if (ParseControl(element) || ParseCoord(element) || ParseListFont(element) || ParseListBg(element) ||
        ParseListColors(element) || ParseCommand(element)) {
        return 1;
    }
    return LoadOwn(element);
}

int XmlListControlLoader::ParseListFont(const XmlElement& element)
{
    // With no current cell, FONT applies to the control itself.
    if (!element_) return ParseFont(element);
    if (!element.IsName("FONT")) return 0;
    // The whole font is replaced, including the one copied from the list when the cell was made.
    element_->font = ReadWholeFont(element);
    return 1;
}

int XmlListControlLoader::ParseListBg(const XmlElement& element)
{
    if (!element_) return ParseBg(element);
    if (!element.IsName("BG")) return 0;
    element_->bgImage = XmlAttr::Text(element, "image");
    element_->bgFrame = XmlAttr::Bool(element, "frame");
    element_->bgColor = XmlAttr::Color(element, "color");
    return 1;
}

int XmlListControlLoader::ParseListColors(const XmlElement& element)
{
    if (!element_) return ParseColors(element);
    if (!element.IsName("COLORS")) return 0;
    element_->colors = ReadColors(element);
    return 1;
}

int XmlListControlLoader::LoadOwn(const XmlElement& element)
{
    auto& property = Prop<XmlListControlProperty>();
    if (element.IsName("IMAGELIST")) {
        property.imageListImage = XmlAttr::Text(element, "image");
        property.imageListMask = XmlAttr::Color(element, "maskcolor");
        // The size is checked only later, when the image list is built.
        property.imageListSize = XmlAttr::Size(element, "cx", "cy");
        return 1;
    }
    if (element.IsName("LISTVIEW")) {
        property.listImage = XmlAttr::Text(element, "image");
        return 1;
    }
    // Structure comes first, so HEADER, COLUMN and LISTITEM reset the current cell before a combo
    // cell could claim them.
    return ParseStructure(element) || ParseElement(element) || ParseComboOrList(element) ? 1 : 0;
}

int XmlListControlLoader::ParseStructure(const XmlElement& element)
{
    auto& property = Prop<XmlListControlProperty>();
    if (element.IsName("HEADER")) {
        auto header = std::make_unique<XmlListHeader>();
        header->height = XmlAttr::Int(element, "height");
        header->image = XmlAttr::Text(element, "image");
        // Later COLUMN elements go under this header. The owner is not changed, so an ELEMENT
        // before the next COLUMN or LISTITEM still joins the previous owner.
        header_ = header.get();
        property.headers.push_back(std::move(header));
        element_ = nullptr;
        return 1;
    }
    if (element.IsName("COLUMN")) {
        // Without a header there is nothing to add the column to.
        if (!header_) return 1;
        auto column = std::make_unique<XmlListControlColumnProperty>();
        column->width = XmlAttr::Int(element, "width");
        owner_ = &column->elements;
        header_->columns.push_back(std::move(column));
        element_ = nullptr;
        return 1;
    }
    if (element.IsName("LISTITEM")) {
        auto item = std::make_unique<XmlListControlItemProperty>();
        // The default is the ITEMSIZE height read so far, so an ITEMSIZE that comes after this
        // LISTITEM does not affect it. A "height" attribute overrides the default.
        item->height = property.itemSize.cy;
        XmlAttr::IntIf(element, "height", item->height);
        item->image = XmlAttr::Text(element, "image");
        item->select = XmlAttr::Bool(element, "select");
        item->data = XmlAttr::Text(element, "data");
        owner_ = &item->elements;
        property.items.push_back(std::move(item));
        element_ = nullptr;
        return 1;
    }
    return 0;
}

int XmlListControlLoader::ParseElement(const XmlElement& element)
{
    // An ELEMENT before any COLUMN or LISTITEM is not claimed here.
    if (!element.IsName("ELEMENT") || !owner_) return 0;
    const int type = static_cast<int>(XmlType::Instance()->ToListCellType(element.Attribute("type")));
    std::unique_ptr<XmlListControlElementProperty> cell;
    // Combo-box cells get the subclass so that the combo elements that follow and MakeElement's
    // cast can find their settings.
    if (type == kComboBoxCell) {
        cell = std::make_unique<XmlListControlComboBoxElementProperty>();
    } else {
        cell = std::make_unique<XmlListControlElementProperty>();
    }
    const XmlDescriptorProperty& list = *GetProperty();
    cell->type = type;
    cell->caption = XmlAttr::Text(element, "caption");
    cell->imageIndex = XmlAttr::Int(element, "imageIndex");
    cell->align = XmlType::Instance()->ToListAlign(element.Attribute("align"));
    cell->margin = XmlAttr::Point(element, "hmargin", "vmargin");
    cell->size = XmlAttr::Size(element, "cx", "cy");
    // The cell copies the list's colours and font as they stand at this point; a later FONT or
    // COLORS changes only this copy.
    cell->colors = list.GetColors();
    cell->font = list.GetFont();
    element_ = cell.get();
    owner_->push_back(std::move(cell));
    return 1;
}

int XmlListControlLoader::ParseComboOrList(const XmlElement& element)
{
    // While a combo cell is current, every remaining element goes to its combo, so ITEMSIZE and
    // the scroll skins are read only when no combo cell is current.
    if (element_ && element_->type == kComboBoxCell) {
        auto* cell = static_cast<XmlListControlComboBoxElementProperty*>(element_);
        return XmlComboBoxControlLoader::ParseCombo(element, cell->combo);
    }
    auto& property = Prop<XmlListControlProperty>();
    if (property.scroll.Parse(element)) return 1;
    if (element.IsName("ITEMSIZE")) {
        property.itemSize = XmlAttr::Size(element, "cx", "cy");
        return 1;
    }
    return 0;
}
