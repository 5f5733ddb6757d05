/*
 * Reads an avatar's own child elements: LINK sets the link target, each LAYER appends its id and
 * url in order, and anything else returns 0 as not taken.
 */
#include "ui/XmlAvatarControl.h"

#include "ui/XmlAttributes.h"

int XmlAvatarControlLoader::LoadOwn(const XmlElement& element)
{
    auto& property = Prop<XmlAvatarControlProperty>();
    if (element.IsName("LINK")) {
        property.linkTarget = XmlAttr::Text(element, "target");
        return 1;
    }
    if (element.IsName("LAYER")) {
        property.layers.push_back({XmlAttr::Int(element, "id"), XmlAttr::Text(element, "url")});
        return 1;
    }
    return 0;
}
