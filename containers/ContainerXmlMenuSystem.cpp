/*
 * Lets scripts make and dispose of menus through XmlUISystem. CreateMenu builds a menu from its
 * name and returns both the menu object and its native handle. DestroyMenu takes that same object
 * back. Success of CreateMenu shows only in the result, while DestroyMenu reports failure through
 * its code.
 */
#include "containers/ContainerXmlMenuSystem.h"

#include "containers/ContainerSupport.h"
#include "ui/XmlMenu.h"
#include "ui/XmlUISystem.h"
#include "xml/XmlMenuSystem.h"

#include <string>

ContainerXmlMenuSystem::ContainerXmlMenuSystem()
{
    RegisterOwn("GetXmlMenuSystem", &ContainerXmlMenuSystem::GetXmlMenuSystem);
    RegisterOwn("CreateMenu", &ContainerXmlMenuSystem::CreateMenu);
    RegisterOwn("DestroyMenu", &ContainerXmlMenuSystem::DestroyMenu);
}

long ContainerXmlMenuSystem::GetXmlMenuSystem(CKelVariant*, CKelVariant* result)
{
    return ReturnSystem(XmlMenuSystem::Instance(), result);
}

long ContainerXmlMenuSystem::CreateMenu(CKelVariant* args, CKelVariant* result)
{
    CKelVariant scratch;
    const std::string name = ArgsOf(args, scratch).Child("name").AsString();
    XmlMenu* menu = XmlUISystem::Instance()->CreateMenu(name.c_str());
    if (result) {
        result->Child("menu").SetPointer(menu);
        // A null menu gives a null handle here instead of being dereferenced.
        result->Child("hmenu").SetPointer(menu ? menu->GetSafeHmenu() : nullptr);
    }
    // S_OK even when no menu was made, so callers have to check the "menu" child.
    return S_OK;
}

long ContainerXmlMenuSystem::DestroyMenu(CKelVariant* args, CKelVariant*)
{
    CKelVariant scratch;
    const auto* menu = static_cast<const XmlMenu*>(ArgsOf(args, scratch).Child("menu").GetPointer());
    // The pointer is passed through as it was given; the UI system's answer decides between S_OK
    // and E_FAIL.
    return XmlUISystem::Instance()->DestroyMenu(menu) ? S_OK : E_FAIL;
}
