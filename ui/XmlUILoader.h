#pragma once
#include "action/KelPtr.h"
#include "xml/XmlLoader.h"

class XmlDescriptor;

// GUI_INFO: one descriptor per CONTAINER or CONTROL element, made by the UI
// factory from the element's "type", attached to its parent by depth and
// registered under its qualified name. The current container and the current
// control are offered each element; one that does not take it is closed.
class XmlUILoader : public XmlLoader {
public:
    XmlUILoader();
    ~XmlUILoader() override;

    int OnElement(const XmlElement& element) override;

private:
    // The descriptor of depth - 1 in the parent chain of the most recent
    // descriptor, else in that of the other open slot.
    XmlDescriptor* FindParent(int depth) const;
    static XmlDescriptor* FindInChain(XmlDescriptor* start, int depth);
    // -1: the slot did not take the element (it is closed now); else the result.
    static int Offer(const CKelPtr<XmlDescriptor>& slot, const pugi::xml_node& own,
                     const XmlElement& element, bool deeperToo);
    int Unclaimed(const XmlElement& element) const;

    CKelPtr<XmlDescriptor> container_;
    CKelPtr<XmlDescriptor> control_;
    CKelPtr<XmlDescriptor> recent_;
    // The elements the two slots were made from.
    pugi::xml_node containerNode_;
    pugi::xml_node controlNode_;
};
