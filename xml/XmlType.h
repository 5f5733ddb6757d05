#pragma once
#include "action/KelSingleton.h"

// Symbolic constants and attribute converters.
class XmlType : public CKelSingletonEx<XmlType> {
public:
    virtual ~XmlType() = default;
};
