#pragma once
#include "action/ActionElement.h"

// Script face of XmlMenuSystem.
class ContainerXmlMenuSystem : public ActionElementT<ContainerXmlMenuSystem> {
public:
    ContainerXmlMenuSystem();

    long GetXmlMenuSystem(CKelVariant* args, CKelVariant* result);
    // "name": a menu's full name. Result "menu": the live menu (null when
    // there is none), "hmenu": its handle, for the application to show it.
    long CreateMenu(CKelVariant* args, CKelVariant* result);
    // "menu": a menu "CreateMenu" gave; E_FAIL for anything else.
    long DestroyMenu(CKelVariant* args, CKelVariant* result);
};
