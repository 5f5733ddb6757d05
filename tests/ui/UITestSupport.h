#pragma once
// Loads GUI_INFO fragments through the script system and looks descriptors up.
#include "tests/xmlload/XmlLoadTestSupport.h"
#include "ui/XmlDescriptor.h"
#include "ui/XmlUISystem.h"
#include "xml/XmlConfigSystem.h"

#include <string>

class UITest : public XmlLoadTest {
protected:
    int LoadGui(const std::string& body) { return LoadText("<GUI_INFO>" + body + "</GUI_INFO>"); }

    static CKelPtr<XmlDescriptor> Find(const std::string& name)
    {
        return XmlUISystem::Instance()->FindDescriptor(name);
    }

    // The property of a registered descriptor, as its concrete type.
    template <class Property = XmlDescriptorProperty>
    static Property* Prop(const std::string& name)
    {
        CKelPtr<XmlDescriptor> descriptor = Find(name);
        return descriptor ? dynamic_cast<Property*>(descriptor->GetProperty().Get()) : nullptr;
    }
};
