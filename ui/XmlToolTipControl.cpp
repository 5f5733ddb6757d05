/*
 * Reads a tooltip's TRACK and DROPSHADOW elements into its property; returns 1 for those and 0 for
 * any other element.
 */
#include "ui/XmlToolTipControl.h"

#include "ui/XmlAttributes.h"

int XmlToolTipControlLoader::LoadOwn(const XmlElement& element)
{
    auto& property = Prop<XmlToolTipControlProperty>();
    if (element.IsName("TRACK")) {
        XmlAttr::BoolIf(element, "focus", property.trackFocus);
        XmlAttr::BoolIf(element, "mouse", property.trackMouse);
        return 1;
    }
    if (element.IsName("DROPSHADOW")) {
        property.dropShadow = XmlAttr::Bool(element, "value");
        return 1;
    }
    return 0;
}
