/*
 * Reads PROGRESSINFO. Upper and lower are always assigned. Step and pos change only when written
 * and keep their defaults otherwise.
 */
#include "ui/XmlProgressControl.h"

#include "ui/XmlAttributes.h"

int XmlProgressControlLoader::LoadOwn(const XmlElement& element)
{
    if (!element.IsName("PROGRESSINFO")) return 0;
    auto& property = Prop<XmlProgressControlProperty>();
    property.upper = XmlAttr::Int(element, "upper");
    property.lower = XmlAttr::Int(element, "lower");
    XmlAttr::IntIf(element, "step", property.step);
    XmlAttr::IntIf(element, "pos", property.pos);
    return 1;
}
