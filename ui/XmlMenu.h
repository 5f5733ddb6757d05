#pragma once
#include "controls/KelMenu.h"
#include "xml/XmlMenuDescriptor.h"

#include <cstddef>
#include <memory>

// A live owner-drawn menu made from a node of the menu registry: a popup menu
// of the node's subtree, for a MENU node as for a POPUP. Sub-menus are
// built from the child nodes and owned by the menu above them.
class XmlMenu : public CKelMenu {
public:
    // Sub-menus nest no deeper than this: the window layer's walks stop there.
    static constexpr int kMaxDepth = 32;
    // Items one menu takes at most: the system's append costs time in
    // proportion to the items already there (40,000 items take 20 s under
    // Wine), and no screen shows more.
    static constexpr size_t kMaxItems = 4096;

    // descriptor must outlive the build; the menu registry keeps every node.
    explicit XmlMenu(const XmlMenuDescriptor& descriptor, int depth = 0);

    // Creates the menu, sets the process-wide look, colours and icon size
    // from the tree's MENU (the defaults without one) and appends the items.
    // 1 when built; 0 for an ITEM node or any failed item, the partly built
    // menu staying with the object.
    virtual int Build();
    // Appends the node's ITEMs and POPUPs in order; 0 at the first failure
    // and, appending nothing, for more than kMaxItems of them.
    virtual int AddItems();
    // The popup menu of a POPUP child, with this menu's icons; null on failure.
    virtual std::unique_ptr<XmlMenu> CreateSubMenu(const XmlMenuDescriptor& popup);

private:
    const XmlMenuDescriptor& descriptor_;
    int depth_;
};
