#pragma once
#include "action/KelPtr.h"
#include "xml/XmlLoader.h"
#include "xml/XmlMenuDescriptor.h"

// MENU_INFO: trees of MENU, POPUP and ITEM nodes attached by depth, with the
// menu's COLORS and IMAGELIST property elements. Three open slots (menu, popup,
// item) are offered each element in that order.
class XmlMenuLoader : public XmlLoader {
public:
    int OnElement(const XmlElement& element) override;

private:
    // The node of depth - 1 above the current popup (or menu), if any.
    XmlMenuDescriptor* FindParent(int depth) const;
    void Attach(const CKelPtr<XmlMenuDescriptor>& node, int depth);
    // -1: the slot did not take the element (it is closed now); else the result.
    static int Offer(const CKelPtr<XmlMenuDescriptor>& slot, const XmlElement& element,
                     bool leafSlot);

    // Read once per walk: asking the system per menu is slow.
    const XmlMenuColors defaultColors_ = XmlMenuContainer::DefaultColors();
    CKelPtr<XmlMenuDescriptor> menu_;
    CKelPtr<XmlMenuDescriptor> popup_;
    CKelPtr<XmlMenuDescriptor> item_;
};
