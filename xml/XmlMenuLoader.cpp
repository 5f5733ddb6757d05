/*
 * Builds menu trees as the walk hands it elements. A MENU, POPUP or ITEM element first makes a new
 * node and links it under the nearest node one level up. The element is then offered to the menu,
 * popup and item slots in turn until one takes it. A slot that turns an element down stays closed,
 * and a node taking its own element registers it with XmlMenuSystem.
 */
#include "xml/XmlMenuLoader.h"

#include "xml/XmlIDGenerator.h"
#include "xml/XmlMenuSystem.h"

#include <string>

int XmlMenuLoader::OnElement(const XmlElement& element)
{
    const int depth = element.GetDepth();
    if (element.IsName("MENU")) {
        menu_.Reset(new XmlMenuContainer(defaultColors_));
        menu_->SetDepth(depth);
        popup_.Reset();
    } else if (element.IsName("POPUP")) {
        CKelPtr<XmlMenuDescriptor> popup(new XmlMenuPopupContainer());
        Attach(popup, depth);
        popup_ = popup;
    } else if (element.IsName("ITEM")) {
        CKelPtr<XmlMenuDescriptor> item(new XmlMenuItemContainer());
        Attach(item, depth);
        item_ = item;
    }

    // Example: under a MENU at depth 1, a POPUP at depth 2 is in the menu slot's range, but the
    // menu refuses it and closes; the popup slot then takes it.
    int result = Offer(menu_, element, false);
    if (result < 0) result = Offer(popup_, element, false);
    if (result < 0) result = Offer(item_, element, true);
    if (result >= 0) return result;
    if (element.IsName("COLORS") || element.IsName("IMAGELIST")) {
        return Refuse(element, std::string(element.GetName()) +
                                   " outside a MENU or after its first POPUP or ITEM");
    }
    return 0;
}

XmlMenuDescriptor* XmlMenuLoader::FindParent(int depth) const
{
    XmlMenuDescriptor* node = popup_ ? popup_.Get() : menu_.Get();
    while (node && node->GetDepth() != depth - 1) node = node->GetParent();
    return node;
}

void XmlMenuLoader::Attach(const CKelPtr<XmlMenuDescriptor>& node, int depth)
{
    node->SetDepth(depth);
    if (XmlMenuDescriptor* parent = FindParent(depth)) parent->AddChild(node.Get());
}

int XmlMenuLoader::Offer(const CKelPtr<XmlMenuDescriptor>& slot, const XmlElement& element,
                         bool leafSlot)
{
    if (!slot || slot->IsClosed()) return -1;
    const int own = slot->GetDepth();
    const int depth = element.GetDepth();
    // The item slot takes any deeper element; the other slots take only their own level or the
    // next one.
    const bool inRange = leafSlot ? depth >= own : (depth == own || depth == own + 1);
    if (!inRange || !slot->LoadElement(element)) {
        slot->SetClosed(true);
        return -1;
    }
    // A deeper element is a property of the node, taken without registering the node again.
    if (depth != own) return 1;
    // A node without an id would never send its COMMAND. Its parent lets go
    // of it: only the registry keeps nodes alive.
    if (slot->GetID() == 0) {
        if (XmlMenuDescriptor* parent = slot->GetParent()) parent->RemoveChild(slot.Get());
        return Refuse(element, XmlIDGenerator::ExhaustedReason(slot->GetFullName()));
    }
    return XmlMenuSystem::Instance()->AddMenu(slot);
}
