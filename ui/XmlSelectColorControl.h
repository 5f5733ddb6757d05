#pragma once
#include "ui/XmlControl.h"

#include <string>
#include <vector>

// CTRL_TYPE_SELCOLOR: a colour picker.
class XmlSelectColorControlProperty : public XmlControlProperty {
public:
    static constexpr size_t kMaxColors = 256;

    std::vector<COLORREF> colors;  // at most kMaxColors
    COLORREF initColor = 0;
    std::string langText;
};

// COLORENTITY (past the 256th taken and dropped), INITCOLOR, LANGTEXT.
class XmlSelectColorControlLoader : public XmlControlLoader {
protected:
    int LoadOwn(const XmlElement& element) override;
};

class XmlSelectColorControl
    : public XmlControlT<XmlSelectColorControl, XmlSelectColorControlLoader, XmlSelectColorControlProperty> {};
