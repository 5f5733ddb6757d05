#pragma once
#include "xml/XmlLoader.h"

// STRINGTABLE_INFO: STRINGTABLE entries; one without id or value is skipped.
class XmlStringTLoader : public XmlLoader {
public:
    int OnElement(const XmlElement& element) override;

private:
    bool reserved_ = false;
};
