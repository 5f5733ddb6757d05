/*
 * Collects a colour selector's COLORENTITY list, INITCOLOR and LANGTEXT name from its child
 * elements.
 */
#include "ui/XmlSelectColorControl.h"

#include "ui/XmlAttributes.h"

int XmlSelectColorControlLoader::LoadOwn(const XmlElement& element)
{
    auto& property = Prop<XmlSelectColorControlProperty>();
    if (element.IsName("COLORENTITY")) {
        // Entries past kMaxColors still return 1, so they are taken and dropped rather than
        // refused.
        if (property.colors.size() < XmlSelectColorControlProperty::kMaxColors) {
            property.colors.push_back(XmlAttr::Color(element, "color"));
        }
        return 1;
    }
    // A repeated INITCOLOR or LANGTEXT replaces the earlier value.
    if (element.IsName("INITCOLOR")) {
        property.initColor = XmlAttr::Color(element, "color");
        return 1;
    }
    if (element.IsName("LANGTEXT")) {
        property.langText = XmlAttr::Text(element, "name");
        return 1;
    }
    return 0;
}
