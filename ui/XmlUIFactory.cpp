/*
 * Builds one prototype descriptor per control type when constructed, then hands out fresh
 * descriptors cloned from them by an element's type. Table rows outside 1 to kTypeCount - 1 are
 * skipped, so slot 0 and any type the table omits stay empty. Custom windows go through an
 * optional creator instead.
 */
#include "ui/XmlUIFactory.h"

#include "ui/XmlControlTypes.h"
#include "ui/XmlCustomObjectCreator.h"
#include "ui/XmlDescriptor.h"
#include "xml/XmlElement.h"
#include "xml/XmlType.h"

XmlUIFactory::XmlUIFactory()
{
    for (const XmlControlType& row : XmlControlTypes()) {
        if (row.type <= 0 || row.type >= kTypeCount) continue;
        CKelPtr<XmlDescriptor> prototype = row.makePrototype();
        // Only rows that name a window class pass it on, by address.
        if (row.windowClass.name) prototype->SetWindowClass(&row.windowClass);
        prototypes_[row.type] = std::move(prototype);
    }
}

XmlUIFactory::~XmlUIFactory() = default;

CKelPtr<XmlDescriptor> XmlUIFactory::CreateDescriptor(const XmlElement& element) const
{
    if (!element) return CKelPtr<XmlDescriptor>();
    const DWORD type = XmlType::Instance()->ToCtrlType(element.Attribute("type"));
    const CKelPtr<XmlDescriptor> prototype = GetPrototype(static_cast<int>(type));
    // An unknown type finds an empty slot and so gives an empty pointer.
    return prototype ? prototype->NewInstance(0) : CKelPtr<XmlDescriptor>();
}

CKelPtr<XmlDescriptor> XmlUIFactory::GetPrototype(int type) const
{
    if (type < 0 || type >= kTypeCount) return CKelPtr<XmlDescriptor>();
    return prototypes_[type];
}

CKelObject* XmlUIFactory::CreateCustomWnd(const char* name) const
{
    return creator_ ? creator_->CreateCustomWnd(name) : nullptr;
}

BOOL XmlUIFactory::ReleaseCustomWnd(CKelObject* object) const
{
    return creator_ ? creator_->ReleaseCustomWnd(object) : FALSE;
}
