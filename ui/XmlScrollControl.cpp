/*
 * Reads the SCROLL elements of a CTRL_TYPE_SCROLL definition into the vertical or horizontal skin
 * that the element's type picks.
 */
#include "ui/XmlScrollControl.h"

#include "ui/XmlAttributes.h"

int XmlScrollSkins::Parse(const XmlElement& element)
{
    if (!element.IsName("SCROLL")) return 0;
    // The type text is read as style constants; any value without the SBS_VERT bit fills the
    // horizontal skin.
    const bool vert = (XmlType::Instance()->ToStyle(element.Attribute("type")) & SBS_VERT) != 0;
    // A second SCROLL of the same orientation overwrites all ten fields of the first, since each
    // is assigned here.
    _st_XMLSCROLLSKIN& skin = vert ? vertical : horizontal;
    skin.backImage = XmlAttr::Text(element, "backimage");
    skin.upImage = XmlAttr::Text(element, "upimage");
    skin.downImage = XmlAttr::Text(element, "downimage");
    skin.thumbTopImage = XmlAttr::Text(element, "thumbtopimage");
    skin.thumbGripImage = XmlAttr::Text(element, "thumbgripimage");
    skin.thumbBottomImage = XmlAttr::Text(element, "thumbbottomimage");
    skin.scrollSize = XmlAttr::Int(element, "scrollsize");
    skin.pixThumbSize = XmlAttr::Int(element, "pixthumbsize");
    skin.minThumbSize = XmlAttr::Int(element, "minthumbsize");
    skin.btnSize = XmlAttr::Int(element, "btnsize");
    return 1;
}

int XmlScrollControlLoader::LoadOwn(const XmlElement& element)
{
    // Any element other than SCROLL gives Parse's 0, so this loader does not take it.
    return Prop<XmlScrollControlProperty>().scroll.Parse(element);
}
