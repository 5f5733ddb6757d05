#pragma once
#include "action/KelPtr.h"
#include "action/KelSingleton.h"

#include <windows.h>

#include <array>

class CKelObject;
class XmlCustomObjectCreator;
class XmlDescriptor;
class XmlElement;

// Makes window descriptors by CTRL_TYPE, and custom windows through the
// creator the script side installs.
class XmlUIFactory : public CKelSingletonEx<XmlUIFactory> {
public:
    static constexpr int kTypeCount = 24;

    XmlUIFactory();
    virtual ~XmlUIFactory();
    XmlUIFactory(const XmlUIFactory&) = delete;
    XmlUIFactory& operator=(const XmlUIFactory&) = delete;

    // A fresh descriptor (own loader and property) of the class the element's
    // "type" names; empty for a null element or an absent or unknown type.
    virtual CKelPtr<XmlDescriptor> CreateDescriptor(const XmlElement& element) const;

    void SetCustomCreator(XmlCustomObjectCreator* creator) { creator_ = creator; }
    XmlCustomObjectCreator* GetCustomCreator() const { return creator_; }
    // Null / 0 without a creator.
    CKelObject* CreateCustomWnd(const char* name) const;
    BOOL ReleaseCustomWnd(CKelObject* object) const;

    // The prototype of a type; empty for slot 0 and outside the table.
    CKelPtr<XmlDescriptor> GetPrototype(int type) const;

private:
    XmlCustomObjectCreator* creator_ = nullptr;
    std::array<CKelPtr<XmlDescriptor>, kTypeCount> prototypes_;
};
