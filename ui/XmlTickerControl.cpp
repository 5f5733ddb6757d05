/*
 * Fills a ticker's property from the child elements of its definition, one element per LoadOwn
 * call. It returns 1 for an element it took and 0 for any other, so the caller can hand that
 * element on.
 */
#include "ui/XmlTickerControl.h"

#include "ui/XmlAttributes.h"

int XmlTickerControlLoader::LoadOwn(const XmlElement& element)
{
    auto& property = Prop<XmlTickerControlProperty>();
    if (element.IsName("SCROLLINFO")) {
        if (const char* type = element.Attribute("type")) {
            // The type text goes through the shared type table and is stored as an int; without a
            // type attribute the scroll type is left as it was.
            property.scrollType = static_cast<int>(XmlType::Instance()->ToTickerType(type));
        }
        XmlAttr::IntIf(element, "speed", property.speed);
        XmlAttr::IntIf(element, "tick", property.tick);
        XmlAttr::IntIf(element, "stay", property.stay);
        return 1;
    }
    if (element.IsName("MARGIN")) {
        // MARGIN sets all four sides at once, each read as an int.
        property.margin = RECT{XmlAttr::Int(element, "left"), XmlAttr::Int(element, "top"),
                               XmlAttr::Int(element, "right"), XmlAttr::Int(element, "bottom")};
        return 1;
    }
    if (element.IsName("EXPANDDELTA")) {
        property.expandDelta = XmlAttr::Size(element, "cx", "cy");
        return 1;
    }
    if (element.IsName("BUTTONS")) {
        property.maxImage = XmlAttr::Text(element, "maximage");
        property.closeImage = XmlAttr::Text(element, "closeimage");
        property.restoreImage = XmlAttr::Text(element, "restoreimage");
        property.normalImage = XmlAttr::Text(element, "normalimage");
        return 1;
    }
    if (element.IsName("MESSAGE")) {
        auto message = std::make_unique<_st_XMLTICKERMESSAGE>();
        message->id = XmlAttr::Int(element, "id");
        message->name = XmlAttr::Text(element, "name");
        message->target = XmlAttr::Text(element, "target");
        message->timeout = XmlType::Instance()->ToValue(element.Attribute("timeout"));
        // Each MESSAGE appends a new entry, so repeated MESSAGE elements pile up in document order
        // and the property owns them all.
        property.messages.push_back(std::move(message));
        return 1;
    }
    return 0;
}
