#pragma once
#include "ui/XmlControlOps.h"
#include "ui/XmlButtonBase.h"

// CTRL_TYPE_CHECK: an automatic check box.
class XmlCheck : public XmlButtonBaseT<XmlCheckControlProperty> {
public:
    // What scripts may do to it besides the common operations.
    static XmlControlOpList ScriptOps();
    int OnCreated() override;
};
