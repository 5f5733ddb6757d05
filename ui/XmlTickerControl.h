/*
 * Declares the ticker's property, the loader that writes its fields from its definition's child
 * elements, and the control class that joins the two through XmlControlT.
 */
#pragma once
#include "ui/XmlControl.h"

#include <memory>
#include <string>
#include <vector>

// One MESSAGE of a ticker.
struct _st_XMLTICKERMESSAGE {
    int id = 0;
    std::string name;
    std::string target;
    DWORD timeout = 0;
};

// CTRL_TYPE_TICKER: scrolling messages.
class XmlTickerControlProperty : public XmlControlProperty {
public:
    int scrollType = 0;  // TICKER_TYPE_*
    int speed = 30;
    int tick = 2;
    int stay = 5000;
    RECT margin{};
    SIZE expandDelta{};
    std::string maxImage;
    std::string closeImage;
    std::string restoreImage;
    std::string normalImage;
    // Held by unique_ptr, so the property as a whole cannot be copied, only moved.
    std::vector<std::unique_ptr<_st_XMLTICKERMESSAGE>> messages;
};

// SCROLLINFO, MARGIN, EXPANDDELTA, BUTTONS, MESSAGE.
class XmlTickerControlLoader : public XmlControlLoader {
protected:
    int LoadOwn(const XmlElement& element) override;
};

class XmlTickerControl : public XmlControlT<XmlTickerControl, XmlTickerControlLoader, XmlTickerControlProperty> {};
