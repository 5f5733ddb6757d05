/*
 * Declares the script action class that hands out the XmlType singleton.
 */
#pragma once
#include "action/ActionElement.h"

// Script face of XmlType.
class ContainerXmlType : public ActionElementT<ContainerXmlType> {
public:
    ContainerXmlType();

    long GetXmlType(CKelVariant* args, CKelVariant* result);
};
