/*
 * Reads a combo box definition's child elements into its property: images, items, drop and item
 * sizes and a text limit, with anything else passed to the scroll skin parser. LoadOwn applies it
 * to the loader's own property, while ParseCombo is static so other definitions can fill an
 * embedded combo property.
 */
#include "ui/XmlComboBoxControl.h"

#include "ui/XmlAttributes.h"

int XmlComboBoxControlLoader::LoadOwn(const XmlElement& element)
{
    return ParseCombo(element, Prop<XmlComboBoxControlProperty>());
}

int XmlComboBoxControlLoader::ParseCombo(const XmlElement& element, XmlComboBoxControlProperty& property)
{
    if (element.IsName("IMAGE")) {
        property.bkImage = XmlAttr::Text(element, "bkimage");
        property.dropImage = XmlAttr::Text(element, "dropimage");
        return 1;
    }
    if (element.IsName("ITEM")) {
        // Each ITEM appends a new entry, so document order is the order the items are later added
        // to the combo.
        auto item = std::make_unique<_st_XMLCOMBOITEM>();
        item->name = XmlAttr::Text(element, "name");
        item->height = XmlAttr::Int(element, "height");
        item->select = XmlAttr::Bool(element, "select");
        item->data = XmlAttr::Text(element, "data");
        property.items.push_back(std::move(item));
        return 1;
    }
    if (element.IsName("DROPSIZE")) {
        property.dropSize = XmlAttr::Size(element, "cx", "cy");
        return 1;
    }
    if (element.IsName("ITEMSIZE")) {
        property.itemSize = XmlAttr::Size(element, "cx", "cy");
        return 1;
    }
    if (element.IsName("LIMITTEXT")) {
        property.limitText = XmlAttr::Int(element, "value");
        return 1;
    }
    // Anything that is not a combo element goes to the scroll skins, whose result says whether the
    // element was used.
    return property.scroll.Parse(element);
}
