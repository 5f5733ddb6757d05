/*
 * Creates the tooltip under a parent, with a drop shadow when DROPSHADOW is nonzero, then sets its
 * background image and its mouse and focus tracking.
 */
#include "ui/XmlToolTip.h"

#include "ui/XmlResolve.h"

int XmlToolTip::Create(HWND parent)
{
    return CreateChild(parent, [this](const XmlToolTipControlProperty& property, const RECT& rect, HWND parentWnd,
                                      UINT) { return CreateTip(rect, parentWnd, property.dropShadow != 0); });
}

int XmlToolTip::OnCreated()
{
    const XmlToolTipControlProperty& property = Prop();
    SetImage(XmlResolve::Image(property.GetBgImage(), GetSafeHwnd(), WM_IMAGE_READY));
    SetTracking(property.trackMouse != 0, property.trackFocus != 0);
    return 1;
}
