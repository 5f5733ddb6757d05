/*
 * Reads the definition elements of the picture, number-draw and text-draw controls into their
 * properties. Each LoadOwn returns 1 for an element it took and 0 otherwise. The derived loaders
 * try their base's elements first. They differ only through the virtual ParseTileInfo and
 * ReadAlign.
 */
#include "ui/XmlPictureControl.h"

#include "ui/XmlAttributes.h"

int XmlPictureControlLoader::LoadOwn(const XmlElement& element)
{
    auto& property = Prop<XmlPictureControlProperty>();
    if (element.IsName("LINK")) {
        property.linkTarget = XmlAttr::Text(element, "target");
        return 1;
    }
    if (element.IsName("DRAWMODE")) {
        // The mode name is converted through the draw-mode type table and kept as a plain int.
        property.drawMode = static_cast<int>(XmlType::Instance()->ToDrawMode(element.Attribute("mode")));
        return 1;
    }
    return 0;
}

int XmlNumberDrawControlLoader::LoadOwn(const XmlElement& element)
{
    // The text-draw loader reaches its longer TILEINFO reading through this virtual call.
    if (XmlPictureControlLoader::LoadOwn(element) || ParseTileInfo(element)) return 1;
    auto& property = Prop<XmlNumberDrawControlProperty>();
    if (element.IsName("POSITION")) {
        property.position = XmlAttr::Point(element, "x", "y");
        return 1;
    }
    if (element.IsName("ALIGN")) {
        property.margin = XmlAttr::Point(element, "hmargin", "vmargin");
        // The alignment name goes through the number or text table, whichever the loader's
        // ReadAlign uses.
        property.align = ReadAlign(element.Attribute("align"));
        return 1;
    }
    return 0;
}

int XmlNumberDrawControlLoader::ParseTileInfo(const XmlElement& element)
{
    if (!element.IsName("TILEINFO")) return 0;
    auto& property = Prop<XmlNumberDrawControlProperty>();
    property.tileImage = XmlAttr::Text(element, "image");
    property.gap = XmlAttr::Int(element, "gap");
    return 1;
}

DWORD XmlNumberDrawControlLoader::ReadAlign(const char* text) const
{
    return XmlType::Instance()->ToNumberDrawAlign(text);
}

int XmlTextDrawControlLoader::ParseTileInfo(const XmlElement& element)
{
    if (!XmlNumberDrawControlLoader::ParseTileInfo(element)) return 0;
    auto& property = Prop<XmlTextDrawControlProperty>();
    property.tileText = XmlAttr::Text(element, "text");
    const char* smallText = element.Attribute("smcx");
    const char* largeText = element.Attribute("lgcx");
    // The widths are taken only as a pair: smcx="6" without lgcx leaves both at their default 0.
    if (smallText && largeText) {
        property.smallWidth = XmlType::ToInt(smallText);
        property.largeWidth = XmlType::ToInt(largeText);
    }
    return 1;
}

DWORD XmlTextDrawControlLoader::ReadAlign(const char* text) const
{
    return XmlType::Instance()->ToTextDrawAlign(text);
}
