/*
 * Parses the elements of container definitions into their property. Load tries each parser in
 * turn, stops at the first that recognises the element, and returns 1 when one did. The dialog
 * loader extends the CONTAINER parser with a resource id and a modal flag, reached through the
 * virtual call in Load.
 */
#include "ui/XmlContainer.h"

#include "ui/XmlAttributes.h"

int XmlContainerLoader::Load(const XmlElement& element)
{
    // The || chain short-circuits, so this order decides which parser claims an element;
    // ParseContainer is virtual, so a dialog loader's version runs here.
    return ParseContainer(element) || ParseCoord(element) || ParseFont(element) || ParseBg(element) ||
                   ParseColors(element) || ParseTitle(element) || ParseCommand(element) ||
                   ParseCoordCaption(element) || ParseResize(element)
               ? 1
               : 0;
}

int XmlContainerLoader::ParseContainer(const XmlElement& element)
{
    if (!element.IsName("CONTAINER")) return 0;
    ParseWindowAttributes(element);
    Prop<XmlContainerProperty>().hit = XmlAttr::Bool(element, "hit");
    return 1;
}

int XmlContainerLoader::ParseTitle(const XmlElement& element)
{
    if (!element.IsName("TITLE")) return 0;
    auto& property = Prop<XmlContainerProperty>();
    property.titleText = XmlAttr::Text(element, "text");
    property.titleIcon = XmlAttr::Text(element, "icon");
    property.titlePos = XmlAttr::Point(element, "x", "y");
    return 1;
}

int XmlContainerLoader::ParseCoordCaption(const XmlElement& element)
{
    if (!element.IsName("COORDCAPTION")) return 0;
    // The caption rectangle is read without far-edge marks, unlike the resize rectangle.
    Prop<XmlContainerProperty>().captionRect = ReadRect(element, nullptr);
    return 1;
}

int XmlContainerLoader::ParseResize(const XmlElement& element)
{
    if (!element.IsName("RESIZE")) return 0;
    auto& property = Prop<XmlContainerProperty>();
    property.resizeRect = ReadRect(element, &property.resizeMarks);
    // The mode attribute's text is turned into resize flags by the type table.
    property.resizeMode = XmlType::Instance()->ToResizeType(element.Attribute("mode"));
    property.resizeImage = XmlAttr::Text(element, "image");
    return 1;
}

int XmlDialogContainerLoader::ParseContainer(const XmlElement& element)
{
    // The extra dialog attributes are read only once the base parse has matched a CONTAINER
    // element.
    if (!XmlContainerLoader::ParseContainer(element)) return 0;
    auto& property = Prop<XmlDialogContainerProperty>();
    property.resid = XmlAttr::Int(element, "resid");
    property.modal = XmlAttr::Bool(element, "modal");
    return 1;
}
