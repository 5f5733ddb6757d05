#pragma once
#include "ui/XmlControl.h"

#include <string>

// One scroll bar skin.
struct _st_XMLSCROLLSKIN {
    std::string backImage;
    std::string upImage;
    std::string downImage;
    std::string thumbTopImage;
    std::string thumbGripImage;
    std::string thumbBottomImage;
    int scrollSize = 0;
    int pixThumbSize = 0;
    int minThumbSize = 0;
    int btnSize = 0;
};

// The skins of both orientations; a SCROLL element fills the one its "type"
// picks (SBS_VERT: vertical, else horizontal).
struct XmlScrollSkins {
    _st_XMLSCROLLSKIN vertical;
    _st_XMLSCROLLSKIN horizontal;

    // 1 when element is a SCROLL and was read.
    int Parse(const XmlElement& element);
};

// CTRL_TYPE_SCROLL: a scroll bar skin without a window of its own.
class XmlScrollControlProperty : public XmlControlProperty {
public:
    XmlScrollSkins scroll;
};

class XmlScrollControlLoader : public XmlControlLoader {
protected:
    int LoadOwn(const XmlElement& element) override;
};

class XmlScrollControl : public XmlControlT<XmlScrollControl, XmlScrollControlLoader, XmlScrollControlProperty> {};
