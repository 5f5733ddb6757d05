/*
 * Parses a control definition's shared elements and hands any other element to the type's own
 * LoadOwn.
 */
#include "ui/XmlControl.h"

#include "ui/XmlAttributes.h"

int XmlControlLoader::Load(const XmlElement& element)
{
    // The shared parsers stop at the first match; only elements none of them claims reach LoadOwn.
    if (ParseControl(element) || ParseCoord(element) || ParseFont(element) || ParseBg(element) ||
        ParseColors(element) || ParseCommand(element)) {
        return 1;
    }
    return LoadOwn(element);
}

int XmlControlLoader::ParseControl(const XmlElement& element)
{
    if (!element.IsName("CONTROL")) return 0;
    ParseWindowAttributes(element);
    Prop<XmlControlProperty>().SetSound(XmlAttr::Text(element, "sound"));
    return 1;
}
