#pragma once
#include "ui/XmlComboBoxControl.h"
#include "ui/XmlScrollControl.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One ELEMENT (cell) of a column or item template.
class XmlListControlElementProperty {
public:
    virtual ~XmlListControlElementProperty() = default;

    int type = 0;  // LCTYPE_*
    std::string caption;
    int imageIndex = 0;
    DWORD align = 0;  // LCA_*
    POINT margin{};   // hmargin, vmargin
    SIZE size{};
    CKelColorSet colors{};
    LOGFONTA font{};
    std::string bgImage;
    int bgFrame = 0;
    COLORREF bgColor = CLR_INVALID;
};

// A combo-box cell: carries the settings of a whole combo box.
class XmlListControlComboBoxElementProperty : public XmlListControlElementProperty {
public:
    XmlComboBoxControlProperty combo;
};

using XmlListElements = std::vector<std::unique_ptr<XmlListControlElementProperty>>;

class XmlListControlColumnProperty {
public:
    int width = 0;
    XmlListElements elements;
};

class XmlListControlItemProperty {
public:
    int height = 0;
    std::string image;
    int select = 0;
    std::string data;
    XmlListElements elements;
};

struct XmlListHeader {
    int height = 0;
    std::string image;
    std::vector<std::unique_ptr<XmlListControlColumnProperty>> columns;
};

// CTRL_TYPE_LISTVIEW.
class XmlListControlProperty : public XmlControlProperty {
public:
    std::string imageListImage;
    COLORREF imageListMask = CLR_INVALID;
    SIZE imageListSize{};
    std::string listImage;
    std::vector<std::unique_ptr<XmlListHeader>> headers;
    std::vector<std::unique_ptr<XmlListControlItemProperty>> items;
    XmlScrollSkins scroll;
    SIZE itemSize{};
};

// The list structure: the order of HEADER, COLUMN, LISTITEM and ELEMENT
// decides where each lands; FONT, BG and COLORS after an ELEMENT change that
// element, and the combo elements after a combo-box ELEMENT fill its combo.
class XmlListControlLoader : public XmlControlLoader {
public:
    int Load(const XmlElement& element) override;

protected:
    int LoadOwn(const XmlElement& element) override;

private:
    int ParseListFont(const XmlElement& element);
    int ParseListBg(const XmlElement& element);
    int ParseListColors(const XmlElement& element);
    int ParseStructure(const XmlElement& element);
    int ParseElement(const XmlElement& element);
    int ParseComboOrList(const XmlElement& element);

    XmlListHeader* header_ = nullptr;
    XmlListElements* owner_ = nullptr;  // of the current column or item
    XmlListControlElementProperty* element_ = nullptr;
};

class XmlListControl : public XmlControlT<XmlListControl, XmlListControlLoader, XmlListControlProperty> {};
