#pragma once
#include "ui/XmlControl.h"

#include <string>

// CTRL_TYPE_PICTURE.
class XmlPictureControlProperty : public XmlControlProperty {
public:
    std::string linkTarget;
    int drawMode = 0;  // DRAW_MODE_WMTIMER, _MMTIMER or _TRTIMER
};

// LINK, DRAWMODE.
class XmlPictureControlLoader : public XmlControlLoader {
protected:
    int LoadOwn(const XmlElement& element) override;
};

class XmlPictureControl
    : public XmlControlT<XmlPictureControl, XmlPictureControlLoader, XmlPictureControlProperty> {};

// CTRL_TYPE_NUMBERDRAW: a number drawn from a strip of digit images.
class XmlNumberDrawControlProperty : public XmlPictureControlProperty {
public:
    std::string tileImage;
    int gap = 0;
    POINT position{};
    POINT margin{};  // hmargin, vmargin
    DWORD align = 0;
};

// The picture's elements, then TILEINFO, POSITION, ALIGN.
class XmlNumberDrawControlLoader : public XmlPictureControlLoader {
protected:
    int LoadOwn(const XmlElement& element) override;
    virtual int ParseTileInfo(const XmlElement& element);
    virtual DWORD ReadAlign(const char* text) const;
};

class XmlNumberDrawControl
    : public XmlControlT<XmlNumberDrawControl, XmlNumberDrawControlLoader, XmlNumberDrawControlProperty> {};

// CTRL_TYPE_TEXTDRAW: text drawn from a strip of character images.
class XmlTextDrawControlProperty : public XmlNumberDrawControlProperty {
public:
    std::string tileText;  // the strip's characters in order
    int smallWidth = 0;    // smcx
    int largeWidth = 0;    // lgcx
};

// TILEINFO also reads the strip's text and both cell widths (only as a pair).
class XmlTextDrawControlLoader : public XmlNumberDrawControlLoader {
protected:
    int ParseTileInfo(const XmlElement& element) override;
    DWORD ReadAlign(const char* text) const override;
};

class XmlTextDrawControl
    : public XmlControlT<XmlTextDrawControl, XmlTextDrawControlLoader, XmlTextDrawControlProperty> {};
