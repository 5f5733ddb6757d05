#pragma once
// Records the attribute reads of the resource loaders while it lives.
#include "xml/XmlElement.h"

#include <cstddef>
#include <string>
#include <vector>

// Every attribute name a loader asks an element for, in order, with the
// element's offset in the text; recording while it lives.
struct AttributeRead {
    std::ptrdiff_t offset;
    std::string attribute;
};

class AttributeReadRecorder : public IXmlAttributeReadObserver {
public:
    AttributeReadRecorder() { XmlElement::SetReadObserver(this); }
    ~AttributeReadRecorder() override { XmlElement::SetReadObserver(nullptr); }
    AttributeReadRecorder(const AttributeReadRecorder&) = delete;
    AttributeReadRecorder& operator=(const AttributeReadRecorder&) = delete;

    void OnAttributeRead(const XmlElement& element, const char* name) override
    {
        reads.push_back({element.GetNode().offset_debug(), name});
    }
    std::vector<AttributeRead> reads;
};
