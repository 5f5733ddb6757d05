/*
 * Declares the tooltip property, whose ints act as flags, the loader that fills them and the
 * control class tying both together.
 */
#pragma once
#include "ui/XmlControl.h"

// CTRL_TYPE_TOOLTIP: a popup tip window.
class XmlToolTipControlProperty : public XmlControlProperty {
public:
    // Both tracking flags start on; a TRACK element can change either one.
    int trackFocus = 1;
    int trackMouse = 1;
    int dropShadow = 0;
};

// TRACK, DROPSHADOW.
class XmlToolTipControlLoader : public XmlControlLoader {
protected:
    int LoadOwn(const XmlElement& element) override;
};

class XmlToolTipControl
    : public XmlControlT<XmlToolTipControl, XmlToolTipControlLoader, XmlToolTipControlProperty> {};
