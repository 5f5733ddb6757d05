#pragma once
#include "action/KelSingleton.h"

// Numeric ids for names.
class XmlIDGenerator : public CKelSingletonEx<XmlIDGenerator> {
public:
    virtual ~XmlIDGenerator() = default;
};
