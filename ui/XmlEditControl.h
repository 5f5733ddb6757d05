#pragma once
#include "ui/XmlScrollControl.h"

#include <memory>
#include <string>
#include <vector>

// CTRL_TYPE_EDIT.
class XmlEditControlProperty : public XmlControlProperty {
public:
    static constexpr DWORD kImeNotSet = 0xF0000000;  // IME_CMODE_RESERVED

    int limitText = 0;
    std::string text;  // initial text, "\r\n" already made a line break
    XmlScrollSkins scroll;
    DWORD imeMode = kImeNotSet;
};

// LIMITTEXT, STRING, SCROLL, IME.
class XmlEditControlLoader : public XmlControlLoader {
protected:
    int LoadOwn(const XmlElement& element) override;
    // LIMITTEXT, SCROLL, IME: shared with the rich edit.
    int ParseEditSettings(const XmlElement& element);
};

class XmlEditControl : public XmlControlT<XmlEditControl, XmlEditControlLoader, XmlEditControlProperty> {};

// One STRING, RTF, IMAGE or LINK of a rich edit.
struct _st_XMLRICHEDITCONTENTS {
    enum Kind { String, Rtf, Image, Link };
    Kind kind = String;
    std::string name;
    std::string target;
    COLORREF color = CLR_INVALID;
    DWORD align = 0;
};

// CTRL_TYPE_RICHEDIT: the edit's settings, with contents in place of the text.
class XmlRichEditControlProperty : public XmlEditControlProperty {
public:
    DWORD GetCreateStyle() const override { return GetStyle() | WS_CHILD; }

    std::vector<std::unique_ptr<_st_XMLRICHEDITCONTENTS>> contents;
};

// STRING, RTF, IMAGE, LINK, then SCROLL, LIMITTEXT, IME.
class XmlRichEditControlLoader : public XmlEditControlLoader {
protected:
    int LoadOwn(const XmlElement& element) override;
};

class XmlRichEditControl
    : public XmlControlT<XmlRichEditControl, XmlRichEditControlLoader, XmlRichEditControlProperty> {};
