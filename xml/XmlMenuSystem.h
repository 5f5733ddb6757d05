#pragma once
#include "action/KelPtr.h"
#include "action/KelSingleton.h"
#include "xml/XmlMenuDescriptor.h"
#include "xml/XmlNamedRegistry.h"

#include <cstddef>

// Menu nodes by full dotted name (case-sensitive). A node replaced by a later
// definition stays alive with the registry: older trees still link to it.
class XmlMenuSystem : public CKelSingletonEx<XmlMenuSystem> {
public:
    virtual ~XmlMenuSystem() = default;

    // Stores the node under its full name, replacing an earlier one; 0 for null.
    int AddMenu(const CKelPtr<XmlMenuDescriptor>& descriptor);
    // Empty when no node has that full name.
    CKelPtr<XmlMenuDescriptor> FindMenu(const char* fullName) const;
    std::size_t GetCount() const { return menus_.Count(); }

private:
    XmlNamedRegistry<XmlMenuDescriptor> menus_;
};
