#include "ui/XmlNumberDraw.h"

int XmlNumberDraw::OnCreated()
{
    const XmlNumberDrawControlProperty& property = Prop();
    SetupPicture();
    SetValue(ParseValue(XmlResolve::Text(property.GetCaption())));
    SetStrip(XmlResolve::Image(property.tileImage, GetSafeHwnd(), WM_IMAGE_READY), property.gap);
    SetBkMode(static_cast<int>(property.GetBkMode()));
    SetPosition(property.position);
    SetAlignment(property.align, property.margin.x, property.margin.y);
    SetupBuffer();
    return 1;
}
