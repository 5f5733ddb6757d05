#pragma once
#include "action/ActionElement.h"

// Makes this module share the systems of the first module the host lists for
// each element.
class ContainerAction : public ActionElementT<ContainerAction> {
public:
    ContainerAction();

    long Initialize(CKelVariant* args, CKelVariant* result);
};
