#pragma once
#include "ui/XmlControl.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One ITEM of a format-draw view; the elements that follow the ITEM fill it
// according to its kind.
class XmlFormatDrawControlItemProperty {
public:
    enum Kind { Text, Link, LinkImage, Image, Picture, Number };

    Kind kind = Text;
    int yOffset = 0;
    std::string text;          // TEXT name (string key)
    COLORREF textColor = CLR_INVALID;
    COLORREF hoverColor = CLR_INVALID;
    COLORREF bkColor = CLR_INVALID;
    DWORD bkMode = 0;
    std::optional<LOGFONTA> font;  // TEXT items only
    std::string image;             // IMAGE name
    int imageIndex = 0;
    int imageCount = 0;
    int grayscale = 0;
    std::string numberImage;       // NUMBER name
    int numberGap = 0;
    std::string target;            // TARGET name

    bool HasText() const { return kind == Text || kind == Link; }
    bool HasTarget() const { return kind == Link || kind == LinkImage; }
};

// CTRL_TYPE_FORMATDRAW.
class XmlFormatDrawControlProperty : public XmlControlProperty {
public:
    int lineGap = 0;
    POINT margin{};  // left, top
    std::vector<std::unique_ptr<XmlFormatDrawControlItemProperty>> items;
};

// The common elements with FONT for TEXT items only, then LINEINFO,
// MARGININFO, ITEM, TEXT, IMAGE, NUMBER, TARGET.
class XmlFormatDrawControlLoader : public XmlControlLoader {
public:
    int Load(const XmlElement& element) override;

protected:
    int LoadOwn(const XmlElement& element) override;

private:
    int ParseItem(const XmlElement& element);
    int ParseItemFont(const XmlElement& element);
    int ParseItemElement(const XmlElement& element);
    XmlFormatDrawControlItemProperty* CurrentItem() const;
};

class XmlFormatDrawControl
    : public XmlControlT<XmlFormatDrawControl, XmlFormatDrawControlLoader, XmlFormatDrawControlProperty> {};
