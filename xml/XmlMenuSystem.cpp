/*
 * Keeps menu nodes by full name, a later node with the same name replacing the earlier one; null
 * input adds or finds nothing.
 */
#include "xml/XmlMenuSystem.h"

XmlMenuSystem::XmlMenuSystem() = default;

XmlMenuSystem::~XmlMenuSystem() = default;

int XmlMenuSystem::AddMenu(const CKelPtr<XmlMenuDescriptor>& descriptor)
{
    if (!descriptor) return 0;
    menus_.Put(descriptor->GetFullName(), descriptor);
    return 1;
}

CKelPtr<XmlMenuDescriptor> XmlMenuSystem::FindMenu(const char* fullName) const
{
    return fullName ? menus_.Find(fullName) : CKelPtr<XmlMenuDescriptor>();
}
