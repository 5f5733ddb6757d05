#include "ui/XmlSelectColor.h"

#include "ui/XmlResolve.h"

int XmlSelectColor::Create(HWND parent)
{
    return CreateChild(parent, [this](const XmlSelectColorControlProperty& property, const RECT& rect,
                                      HWND parentWnd, UINT id) {
        return CreateSelector(property.GetCreateStyle(), property.GetExStyle(), rect, parentWnd, id);
    });
}

int XmlSelectColor::OnCreated()
{
    const XmlSelectColorControlProperty& property = Prop();
    Setup(property.initColor, property.colors, XmlResolve::Text(property.langText), property.GetColors());
    return 1;
}
