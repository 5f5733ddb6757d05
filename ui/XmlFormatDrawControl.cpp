/*
 * Loads a format-draw definition. Load first offers each element to the common parsers and the
 * item font parser, and the first one that takes it ends the chain. Everything else goes to
 * LoadOwn, which reads LINEINFO and MARGININFO and otherwise starts an ITEM or fills the latest
 * one. Elements inside an item apply to the last ITEM read, found through CurrentItem, and each is
 * accepted only for the kinds it fits.
 */
#include "ui/XmlFormatDrawControl.h"

#include "ui/XmlAttributes.h"

namespace {

using Item = XmlFormatDrawControlItemProperty;

// Names are matched in table order, and a type matching none gives false.
bool KindOf(const char* text, Item::Kind& kind)
{
    static const struct {
        const char* name;
        Item::Kind kind;
    } kKinds[] = {
        {"TEXT", Item::Text},   {"LINK", Item::Link},       {"LINKIMAGE", Item::LinkImage},
        {"IMAGE", Item::Image}, {"PICTURE", Item::Picture}, {"NUMBER", Item::Number},
    };
    for (const auto& entry : kKinds) {
        if (XmlElement::SameLetters(text, entry.name)) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

DWORD BkModeOf(const XmlElement& element)
{
    return XmlType::Instance()->ToDrawType(element.Attribute("bkmode"));
}

// Every kind keeps the name. Image also reads index and count, Picture reads grayscale and bkmode,
// Number reads its mode and colours, and the others read nothing more.
void ReadItemImage(const XmlElement& element, Item& item)
{
    item.image = XmlAttr::Text(element, "name");
    switch (item.kind) {
    case Item::Image:
        item.imageIndex = XmlAttr::Int(element, "index");
        item.imageCount = XmlAttr::Int(element, "count");
        break;
    case Item::Picture:
        item.grayscale = XmlAttr::Bool(element, "grayscale");
        item.bkMode = BkModeOf(element);
        break;
    case Item::Number:
        item.bkMode = BkModeOf(element);
        item.bkColor = XmlAttr::Color(element, "bkcolor");
        item.textColor = XmlAttr::Color(element, "textcolor");
        break;
    default:
        break;
    }
}

} // namespace

int XmlFormatDrawControlLoader::Load(const XmlElement& element)
{
    // ParseItemFont comes before ParseBg, ParseColors and ParseCommand, so a FONT it accepts never
    // reaches them.
    if (ParseControl(element) || ParseCoord(element) || ParseItemFont(element) || ParseBg(element) ||
        ParseColors(element) || ParseCommand(element)) {
        return 1;
    }
    return LoadOwn(element);
}

int XmlFormatDrawControlLoader::LoadOwn(const XmlElement& element)
{
    auto& property = Prop<XmlFormatDrawControlProperty>();
    if (element.IsName("LINEINFO")) {
        property.lineGap = XmlAttr::Int(element, "gap");
        return 1;
    }
    if (element.IsName("MARGININFO")) {
        property.margin = XmlAttr::Point(element, "left", "top");
        return 1;
    }
    // An element that neither parser takes returns 0.
    return ParseItem(element) || ParseItemElement(element) ? 1 : 0;
}

int XmlFormatDrawControlLoader::ParseItem(const XmlElement& element)
{
    if (!element.IsName("ITEM")) return 0;
    Item::Kind kind;
    // An ITEM with an unknown type adds nothing, so the elements after it go to the previous item
    // if there is one.
    if (!KindOf(element.Attribute("type"), kind)) return 0;
    auto item = std::make_unique<Item>();
    item->kind = kind;
    item->yOffset = XmlAttr::Int(element, "yoffset");
    Prop<XmlFormatDrawControlProperty>().items.push_back(std::move(item));
    return 1;
}

int XmlFormatDrawControlLoader::ParseItemFont(const XmlElement& element)
{
    Item* item = CurrentItem();
    if (!element.IsName("FONT") || !item || item->kind != Item::Text) return 0;
    // Each FONT starts from the item's font so far, or from the control's font on the first one,
    // so later FONTs refine earlier ones. Only Text items take a FONT.
    item->font = ReadFont(element, item->font.value_or(GetProperty()->GetFont()));
    return 1;
}

int XmlFormatDrawControlLoader::ParseItemElement(const XmlElement& element)
{
    Item* item = CurrentItem();
    if (!item) return 0;
    // Each element is accepted only for items that use it. For example, TEXT under an IMAGE item
    // returns 0.
    if (element.IsName("TEXT") && item->HasText()) {
        item->text = XmlAttr::Text(element, "name");
        item->textColor = XmlAttr::Color(element, "textcolor");
        item->hoverColor = XmlAttr::Color(element, "hovercolor");
        item->bkColor = XmlAttr::Color(element, "bkcolor");
        item->bkMode = BkModeOf(element);
        return 1;
    }
    if (element.IsName("IMAGE") && !item->HasText()) {
        ReadItemImage(element, *item);
        return 1;
    }
    if (element.IsName("NUMBER") && item->kind == Item::Number) {
        item->numberImage = XmlAttr::Text(element, "name");
        item->numberGap = XmlAttr::Int(element, "gap");
        return 1;
    }
    if (element.IsName("TARGET") && item->HasTarget()) {
        item->target = XmlAttr::Text(element, "name");
        return 1;
    }
    return 0;
}

XmlFormatDrawControlItemProperty* XmlFormatDrawControlLoader::CurrentItem() const
{
    const auto& items = Prop<XmlFormatDrawControlProperty>().items;
    // Returns null before the first ITEM, so item elements there are not taken.
    return items.empty() ? nullptr : items.back().get();
}
