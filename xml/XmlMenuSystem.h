#pragma once
#include "action/KelPtr.h"
#include "action/KelSingleton.h"
#include "xml/XmlMenuDescriptor.h"
#include "xml/XmlNamedRegistry.h"

#include <cstddef>
#include <memory>
#include <unordered_map>

class CKelMenuImages;

// Menu nodes by full dotted name (case-sensitive). A node replaced by a later
// definition stays alive with the registry: older trees, and the live menus
// the UI system builds from them, still link to it.
class XmlMenuSystem : public CKelSingletonEx<XmlMenuSystem> {
public:
    XmlMenuSystem();
    virtual ~XmlMenuSystem();

    // Stores the node under its full name, replacing an earlier one; 0 for null.
    int AddMenu(const CKelPtr<XmlMenuDescriptor>& descriptor);
    // Empty when no node has that full name.
    CKelPtr<XmlMenuDescriptor> FindMenu(const char* fullName) const;
    std::size_t GetCount() const { return menus_.Count(); }

    // The icon strip of the MENU node root: made by make() the first time it
    // gives one, then kept with the registry and shared by every menu of that
    // tree (decoding the icon file again for each menu would cost several
    // times the rest of the build). A redefined MENU is another node and gets
    // a strip of its own.
    template <class Make>
    std::shared_ptr<const CKelMenuImages> MenuImages(const XmlMenuDescriptor* root, Make&& make)
    {
        auto found = strips_.find(root);
        if (found != strips_.end()) return found->second;
        std::shared_ptr<const CKelMenuImages> made = make();
        if (made) strips_.emplace(root, made);
        return made;
    }

private:
    XmlNamedRegistry<XmlMenuDescriptor> menus_;
    // Declared after the nodes, so the strips go first.
    std::unordered_map<const XmlMenuDescriptor*, std::shared_ptr<const CKelMenuImages>> strips_;
};
