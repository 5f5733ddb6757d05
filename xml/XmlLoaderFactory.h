#pragma once
#include "action/KelSingleton.h"

// Hands out the section loaders of the resource files.
class XmlLoaderFactory : public CKelSingletonEx<XmlLoaderFactory> {
public:
    virtual ~XmlLoaderFactory() = default;
};
