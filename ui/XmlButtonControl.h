#pragma once
#include "ui/XmlControl.h"

#include <memory>
#include <string>
#include <vector>

// The tooltip control a button shows, named relative to the button's parent.
struct XmlToolTipLink {
    std::string name;
    POINT offset{};
    int click = 0;
    int hover = 0;
};

// One TOGGLE of a button.
struct _st_XMLBTNTOGGLEITEM {
    std::string image;
    std::string tooltip;
    std::string target;
    int click = 1;
};

// Values shared by buttons, check boxes and radio buttons.
class XmlButtonBaseProperty : public XmlControlProperty {
public:
    XmlToolTipLink tooltipLink;
};

// TOOLTIP, shared by the three.
class XmlButtonBaseLoader : public XmlControlLoader {
protected:
    int LoadOwn(const XmlElement& element) override;
};

// CTRL_TYPE_BUTTON.
class XmlButtonControlProperty : public XmlButtonBaseProperty {
public:
    std::vector<std::unique_ptr<_st_XMLBTNTOGGLEITEM>> toggles;
    std::string itemData;
};

// TOGGLE, TOOLTIP, ITEMDATA.
class XmlButtonControlLoader : public XmlButtonBaseLoader {
protected:
    int LoadOwn(const XmlElement& element) override;
};

class XmlButtonControl : public XmlControlT<XmlButtonControl, XmlButtonControlLoader, XmlButtonControlProperty> {};

// CTRL_TYPE_CHECK: an automatic check box, or the three-state box its style
// declares (ORed with BS_AUTOCHECKBOX, 5 and 6 would make 7, a group box).
class XmlCheckControlProperty : public XmlButtonBaseProperty {
public:
    DWORD GetCreateStyle() const override
    {
        const DWORD type = GetStyle() & BS_TYPEMASK;
        return type == BS_3STATE || type == BS_AUTO3STATE ? GetStyle() : GetStyle() | BS_AUTOCHECKBOX;
    }
};

class XmlCheckControlLoader : public XmlButtonBaseLoader {};

class XmlCheckControl : public XmlControlT<XmlCheckControl, XmlCheckControlLoader, XmlCheckControlProperty> {};

// CTRL_TYPE_RADIO: always an automatic radio button.
class XmlRadioControlProperty : public XmlButtonBaseProperty {
public:
    DWORD GetCreateStyle() const override { return GetStyle() | BS_AUTORADIOBUTTON; }
    // A radio that starts a group starts checked.
    bool StartsChecked() const { return (GetStyle() & WS_GROUP) != 0; }

    std::string tabTarget;
};

// TAB, TOOLTIP.
class XmlRadioControlLoader : public XmlButtonBaseLoader {
protected:
    int LoadOwn(const XmlElement& element) override;
};

class XmlRadioControl : public XmlControlT<XmlRadioControl, XmlRadioControlLoader, XmlRadioControlProperty> {};
