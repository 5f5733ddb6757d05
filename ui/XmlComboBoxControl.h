#pragma once
#include "ui/XmlScrollControl.h"

#include <memory>
#include <string>
#include <vector>

// One ITEM of a combo box.
struct _st_XMLCOMBOITEM {
    std::string name;
    int height = 0;
    int select = 0;
    std::string data;
};

// CTRL_TYPE_COMBOBOX; also embedded in combo-box cells of the list.
class XmlComboBoxControlProperty : public XmlControlProperty {
public:
    std::string bkImage;
    std::string dropImage;
    std::vector<std::unique_ptr<_st_XMLCOMBOITEM>> items;
    SIZE dropSize{};
    SIZE itemSize{};
    int limitText = 0;
    XmlScrollSkins scroll;
};

// IMAGE, ITEM, DROPSIZE, ITEMSIZE, LIMITTEXT, SCROLL.
class XmlComboBoxControlLoader : public XmlControlLoader {
public:
    // The combo elements into property; 0 when none matches.
    static int ParseCombo(const XmlElement& element, XmlComboBoxControlProperty& property);

protected:
    int LoadOwn(const XmlElement& element) override;
};

class XmlComboBoxControl
    : public XmlControlT<XmlComboBoxControl, XmlComboBoxControlLoader, XmlComboBoxControlProperty> {};
