#include "xml/XmlMenuSystem.h"

#include "ui/XmlMenu.h"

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

XmlMenu* XmlMenuSystem::CreateMenu(const char* fullName)
{
    const CKelPtr<XmlMenuDescriptor> descriptor = FindMenu(fullName);
    if (!descriptor) return nullptr;
    auto menu = std::make_unique<XmlMenu>(*descriptor);
    if (!menu->Build()) return nullptr;
    XmlMenu* made = menu.get();
    created_.emplace(made, std::move(menu));
    return made;
}

int XmlMenuSystem::DestroyMenu(const XmlMenu* menu)
{
    return created_.erase(menu) ? 1 : 0;
}
