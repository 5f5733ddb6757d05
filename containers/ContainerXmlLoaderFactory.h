/*
 * Element whose single method returns the XmlLoaderFactory address to callers.
 */
#pragma once
#include "action/ActionElement.h"

// Script face of XmlLoaderFactory.
class ContainerXmlLoaderFactory : public ActionElementT<ContainerXmlLoaderFactory> {
public:
    ContainerXmlLoaderFactory();

    long GetXmlLoaderFactory(CKelVariant* args, CKelVariant* result);
};
