#pragma once
#include "xml/XmlLoader.h"

// CONFIG_INFO: CONFIG values and FILE includes.
class XmlConfigLoader : public XmlLoader {
public:
    int OnElement(const XmlElement& element) override;

private:
    static int LoadConfig(const XmlElement& element);
    static int LoadFile(const XmlElement& element);
};
