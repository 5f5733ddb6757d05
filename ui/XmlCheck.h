#pragma once
#include "ui/XmlButtonBase.h"

// CTRL_TYPE_CHECK: an automatic check box.
class XmlCheck : public XmlButtonBaseT<XmlCheckControlProperty> {
public:
    int OnCreated() override;
};
