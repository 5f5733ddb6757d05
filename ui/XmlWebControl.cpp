/*
 * Reads the web control's own elements into its property: scroll skins, the NAVIGATE address and
 * the LOADING image with its point; 0 leaves any other element to the common loader.
 */
#include "ui/XmlWebControl.h"

#include "ui/XmlAttributes.h"

int XmlWebControlLoader::LoadOwn(const XmlElement& element)
{
    auto& property = Prop<XmlWebControlProperty>();
    // Scroll skins are tried first, so an element they accept is never read as NAVIGATE or
    // LOADING.
    if (property.scroll.Parse(element)) return 1;
    if (element.IsName("NAVIGATE")) {
        property.url = XmlAttr::Text(element, "url");
        return 1;
    }
    if (element.IsName("LOADING")) {
        property.loadingImage = XmlAttr::Text(element, "image");
        property.loadingPos = XmlAttr::Point(element, "x", "y");
        return 1;
    }
    return 0;
}
