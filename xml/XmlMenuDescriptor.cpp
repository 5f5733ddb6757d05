/*
 * Builds menu nodes from their elements. Each node type's LoadElement tries the parse methods it
 * knows in turn and returns 0 when none matches the element's name, so one element can be offered
 * to several nodes. SetName reads the parent's full name, so a node must be linked with AddChild
 * before its own element is parsed. MENU nodes also take COLORS and IMAGELIST property elements
 * that fill their colour set and icon strip.
 */
#include "xml/XmlMenuDescriptor.h"

#include "xml/XmlElement.h"
#include "xml/XmlIDGenerator.h"
#include "xml/XmlType.h"

#include <algorithm>

UINT XmlMenuDescriptor::SetName(const char* name)
{
    fullName_.clear();
    // For example, a parent named File and the name Open give File.Open; a null name gives File.
    // and an id is still made from it.
    if (parent_) fullName_.append(parent_->GetFullName()).append(1, '.');
    fullName_ += name ? name : "";
    id_ = XmlIDGenerator::Instance()->CreateID(fullName_.c_str());
    return id_;
}

void XmlMenuDescriptor::ReserveChildren(const XmlElement& element)
{
    children_.reserve(element.FirstChildElement().CountSiblings(nullptr));
}

void XmlMenuDescriptor::AddChild(XmlMenuDescriptor* child)
{
    // A null child is ignored; adding the same child twice lists it twice.
    if (!child) return;
    child->parent_ = this;
    children_.push_back(child);
}

void XmlMenuDescriptor::RemoveChild(const XmlMenuDescriptor* child)
{
    const auto found = std::find(children_.begin(), children_.end(), child);
    // Only the first occurrence is removed; an absent child leaves the list as it was.
    if (found != children_.end()) children_.erase(found);
}

int XmlMenuPopupContainer::LoadElement(const XmlElement& element)
{
    return ParsePopup(element);
}

int XmlMenuPopupContainer::ParsePopup(const XmlElement& element)
{
    return ParseNode(element, "POPUP");
}

int XmlMenuPopupContainer::ParseNode(const XmlElement& element, const XmlName& elementName)
{
    // Returning 0 lets LoadElement go on to its next parse method; once the name matches, the
    // element is taken whatever its attributes.
    if (!element.IsName(elementName)) return 0;
    ReserveChildren(element);
    static constexpr XmlAttributeNames kNames{"caption", "iconindex", "flag", "name"};
    const XmlAttributeValues values(element, kNames);
    const char* caption = values[0];
    const char* iconIndex = values[1];
    // A missing caption becomes empty and a missing icon index becomes -1, meaning no icon.
    caption_ = caption ? caption : "";
    flags_ = XmlType::Instance()->ToMenuFlags(values[2]);
    iconIndex_ = iconIndex ? XmlType::ToInt(iconIndex) : -1;
    SetName(values[3]);
    return 1;
}

int XmlMenuItemContainer::LoadElement(const XmlElement& element)
{
    // An item node also takes a POPUP element, since ParsePopup is tried first.
    return ParsePopup(element) || ParseItem(element) ? 1 : 0;
}

int XmlMenuItemContainer::ParseItem(const XmlElement& element)
{
    return ParseNode(element, "ITEM");
}

XmlMenuContainer::XmlMenuContainer(const XmlMenuColors& defaults) : defaults_(defaults), colors_(defaults) {}

int XmlMenuContainer::LoadElement(const XmlElement& element)
{
    return ParseMenu(element) || ParseColors(element) || ParseImageList(element) ? 1 : 0;
}

int XmlMenuContainer::ParseMenu(const XmlElement& element)
{
    if (!element.IsName("MENU")) return 0;
    ReserveChildren(element);
    xpStyle_ = XmlType::ToBool(element.Attribute("xpstyle"));
    SetName(element.Attribute("name"));
    return 1;
}

namespace {

// COLORS attribute names, in colour-set order.
constexpr XmlAttributeNames<MENU_COLOR_COUNT> kColorNames{
    "face3d",    "light3d",       "highlight3d",  "shadow3d",  "dkshadow3d",
    "menu",      "menutext",      "window",       "text",      "graytext",
    "highlight", "highlighttext", "btnhighlight", "btnshadow", "btnface",
    "activate",  "focus",         "hover",        "track",
};

// System colours behind each entry, same order.
const int kColorDefaults[MENU_COLOR_COUNT] = {
    COLOR_BTNFACE,     COLOR_3DLIGHT,       COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW,
    COLOR_3DDKSHADOW,  COLOR_MENU,          COLOR_MENUTEXT,     COLOR_WINDOW,
    COLOR_WINDOWTEXT,  COLOR_GRAYTEXT,      COLOR_HIGHLIGHT,    COLOR_HIGHLIGHTTEXT,
    COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW,    COLOR_BTNFACE,      COLOR_ACTIVECAPTION,
    COLOR_WINDOW,      COLOR_ACTIVECAPTION, COLOR_WINDOW,
};

} // namespace

XmlMenuColors XmlMenuContainer::DefaultColors()
{
    XmlMenuColors colors;
    // Entry i takes the system colour at kColorDefaults[i]; for example, MENU_COLOR_MENU gets
    // GetSysColor(COLOR_MENU).
    for (int i = 0; i < MENU_COLOR_COUNT; ++i) colors[i] = GetSysColor(kColorDefaults[i]);
    return colors;
}

int XmlMenuContainer::ParseColors(const XmlElement& element)
{
    if (!element.IsName("COLORS")) return 0;
    // Starting again from the defaults keeps an earlier COLORS element from leaking into this one;
    // absent attributes keep their default.
    colors_ = defaults_;
    const XmlAttributeValues values(element, kColorNames);
    for (int i = 0; i < MENU_COLOR_COUNT; ++i) {
        if (const char* text = values[i]) colors_[i] = XmlType::ToColor(text);
    }
    return 1;
}

int XmlMenuContainer::ParseImageList(const XmlElement& element)
{
    if (!element.IsName("IMAGELIST")) return 0;
    static constexpr XmlAttributeNames kNames{"image", "maskcolor", "cx", "cy"};
    const XmlAttributeValues values(element, kNames);
    const char* image = values[0];
    image_ = image ? image : "";
    // Mask colour and size are set from their attributes even when absent, so the member default
    // mask colour stands only until an IMAGELIST is parsed.
    imageMaskColor_ = XmlType::ToColor(values[1]);
    imageWidth_ = XmlType::ToInt(values[2]);
    imageHeight_ = XmlType::ToInt(values[3]);
    return 1;
}
