#pragma once
#include "xml/XmlObjectPool.h"

#include <windows.h>

#include <array>
#include <string>
#include <vector>

class XmlElement;
class XmlName;

// Colours of a menu, in this order.
enum XmlMenuColor {
    MENU_COLOR_FACE3D,
    MENU_COLOR_LIGHT3D,
    MENU_COLOR_HIGHLIGHT3D,
    MENU_COLOR_SHADOW3D,
    MENU_COLOR_DKSHADOW3D,
    MENU_COLOR_MENU,
    MENU_COLOR_MENUTEXT,
    MENU_COLOR_WINDOW,
    MENU_COLOR_TEXT,
    MENU_COLOR_GRAYTEXT,
    MENU_COLOR_HIGHLIGHT,
    MENU_COLOR_HIGHLIGHTTEXT,
    MENU_COLOR_BTNHIGHLIGHT,
    MENU_COLOR_BTNSHADOW,
    MENU_COLOR_BTNFACE,
    MENU_COLOR_ACTIVATE,
    MENU_COLOR_FOCUS,
    MENU_COLOR_HOVER,
    MENU_COLOR_TRACK,
    MENU_COLOR_COUNT
};

using XmlMenuColors = std::array<COLORREF, MENU_COLOR_COUNT>;

// One node of a menu tree. Nodes are owned by the menu registry, which keeps
// every node it ever held, so the plain parent and child links stay valid.
class XmlMenuDescriptor : public XmlPooled {
public:
    XmlMenuDescriptor() = default;
    virtual ~XmlMenuDescriptor() = default;
    XmlMenuDescriptor(const XmlMenuDescriptor&) = delete;
    XmlMenuDescriptor& operator=(const XmlMenuDescriptor&) = delete;

    // Nonzero when the node takes the element (its own element or one of its
    // property elements).
    virtual int LoadElement(const XmlElement& element) = 0;

    // Full name: the parent's full name, a dot and name (name alone at the top);
    // the id comes from the full name, so it is stable across loads.
    UINT SetName(const char* name);
    void AddChild(XmlMenuDescriptor* child);
    void RemoveChild(const XmlMenuDescriptor* child);

    UINT GetID() const { return id_; }
    int GetDepth() const { return depth_; }
    void SetDepth(int depth) { depth_ = depth; }
    bool IsClosed() const { return closed_ != 0; }
    void SetClosed(bool closed) { closed_ = closed ? 1 : 0; }
    const std::string& GetFullName() const { return fullName_; }
    XmlMenuDescriptor* GetParent() const { return parent_; }
    using Children = std::vector<XmlMenuDescriptor*, XmlPoolAllocator<XmlMenuDescriptor*>>;
    const Children& GetChildren() const { return children_; }

protected:
    // Room for as many children as the node's element has child elements (a
    // property element or two too many at most), so the list is allocated once.
    void ReserveChildren(const XmlElement& element);

private:
    UINT id_ = 0;
    int depth_ = 0;
    int closed_ = 0;
    std::string fullName_;
    XmlMenuDescriptor* parent_ = nullptr;
    Children children_;
};

// A POPUP node: caption, MF_ flags and the icon's index in the menu's image
// list (-1: none).
class XmlMenuPopupContainer : public XmlMenuDescriptor {
public:
    int LoadElement(const XmlElement& element) override;
    virtual int ParsePopup(const XmlElement& element);

    const std::string& GetCaption() const { return caption_; }
    DWORD GetFlags() const { return flags_; }
    int GetIconIndex() const { return iconIndex_; }

protected:
    int ParseNode(const XmlElement& element, const XmlName& elementName);

private:
    std::string caption_;
    DWORD flags_ = 0;
    int iconIndex_ = -1;
};

// An ITEM node: the fields of a popup; it has no children.
class XmlMenuItemContainer : public XmlMenuPopupContainer {
public:
    int LoadElement(const XmlElement& element) override;
    virtual int ParseItem(const XmlElement& element);
};

// A MENU node, with its drawing style, icon strip and colour set.
class XmlMenuContainer : public XmlMenuDescriptor {
public:
    // defaults: the system colours the colour set starts from (and every
    // COLORS element starts again from).
    explicit XmlMenuContainer(const XmlMenuColors& defaults = DefaultColors());

    int LoadElement(const XmlElement& element) override;
    virtual int ParseMenu(const XmlElement& element);
    // Each COLORS starts again from the system colours.
    virtual int ParseColors(const XmlElement& element);
    virtual int ParseImageList(const XmlElement& element);

    bool IsXPStyle() const { return xpStyle_ != 0; }
    const std::string& GetImage() const { return image_; }
    int GetImageWidth() const { return imageWidth_; }
    int GetImageHeight() const { return imageHeight_; }
    COLORREF GetImageMaskColor() const { return imageMaskColor_; }
    const XmlMenuColors& GetColors() const { return colors_; }

    // The current system colours, in colour-set order.
    static XmlMenuColors DefaultColors();

private:
    int xpStyle_ = 0;
    std::string image_;
    int imageWidth_ = 0;
    int imageHeight_ = 0;
    COLORREF imageMaskColor_ = RGB(255, 0, 255);
    XmlMenuColors defaults_;
    XmlMenuColors colors_;
};
