/*
 * Declares the web control's property (scroll skins, address to open, loading image and point) and
 * the loader that fills it, joined by XmlControlT into the control type.
 */
#pragma once
#include "ui/XmlScrollControl.h"

#include <string>

// CTRL_TYPE_WEB: the embedded browser.
class XmlWebControlProperty : public XmlControlProperty {
public:
    XmlScrollSkins scroll;
    std::string url;
    std::string loadingImage;
    // Zero-initialised, so a missing LOADING element leaves the point at 0,0.
    POINT loadingPos{};
};

// SCROLL, NAVIGATE, LOADING.
class XmlWebControlLoader : public XmlControlLoader {
protected:
    int LoadOwn(const XmlElement& element) override;
};

class XmlWebControl : public XmlControlT<XmlWebControl, XmlWebControlLoader, XmlWebControlProperty> {};
