/*
 * Reads the child elements of button, check box and radio definitions into their properties. Each
 * loader takes its own elements and passes the rest to the shared loader, which takes TOOLTIP. A
 * return of 1 means the element was consumed; 0 means no loader here took it.
 */
#include "ui/XmlButtonControl.h"

#include "ui/XmlAttributes.h"

int XmlButtonBaseLoader::LoadOwn(const XmlElement& element)
{
    if (!element.IsName("TOOLTIP")) return 0;
    XmlToolTipLink& link = Prop<XmlButtonBaseProperty>().tooltipLink;
    link.name = XmlAttr::Text(element, "name");
    link.offset = XmlAttr::Point(element, "offsetx", "offsety");
    // Absent click or hover attributes read as 0, so the tooltip is not shown on that event.
    link.click = XmlAttr::Bool(element, "click");
    link.hover = XmlAttr::Bool(element, "hover");
    return 1;
}

int XmlButtonControlLoader::LoadOwn(const XmlElement& element)
{
    auto& property = Prop<XmlButtonControlProperty>();
    if (element.IsName("TOGGLE")) {
        auto toggle = std::make_unique<_st_XMLBTNTOGGLEITEM>();
        toggle->image = XmlAttr::Text(element, "image");
        toggle->tooltip = XmlAttr::Text(element, "tooltip");
        toggle->target = XmlAttr::Text(element, "target");
        // When the attribute is absent, the toggle keeps its default click value of 1.
        XmlAttr::BoolIf(element, "click", toggle->click);
        property.toggles.push_back(std::move(toggle));
        return 1;
    }
    if (element.IsName("ITEMDATA")) {
        // A repeated ITEMDATA overwrites the earlier value; the last one wins.
        property.itemData = XmlAttr::Text(element, "value");
        return 1;
    }
    return XmlButtonBaseLoader::LoadOwn(element);
}

int XmlRadioControlLoader::LoadOwn(const XmlElement& element)
{
    if (element.IsName("TAB")) {
        Prop<XmlRadioControlProperty>().tabTarget = XmlAttr::Text(element, "target");
        return 1;
    }
    return XmlButtonBaseLoader::LoadOwn(element);
}
