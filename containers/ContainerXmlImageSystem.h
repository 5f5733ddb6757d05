#pragma once
#include "action/ActionElement.h"

// Script face of XmlImageSystem. The argument itself is the image name.
class ContainerXmlImageSystem : public ActionElementT<ContainerXmlImageSystem> {
public:
    ContainerXmlImageSystem();

    long GetXmlImageSystem(CKelVariant* args, CKelVariant* result);
    // The result itself: pointer to the XmlImageInfo, or null.
    long FindImageInfo(CKelVariant* args, CKelVariant* result);
    // The result itself: the full path (the name for an unknown image).
    long FindImageFile(CKelVariant* args, CKelVariant* result);
};
