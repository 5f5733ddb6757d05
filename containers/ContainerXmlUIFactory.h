/*
 * Declares the script action class that hands out the XmlUIFactory singleton to scripts.
 */
#pragma once
#include "action/ActionElement.h"

// Script face of XmlUIFactory.
class ContainerXmlUIFactory : public ActionElementT<ContainerXmlUIFactory> {
public:
    ContainerXmlUIFactory();

    long GetXmlUIFactory(CKelVariant* args, CKelVariant* result);
};
