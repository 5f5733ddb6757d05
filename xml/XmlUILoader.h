#pragma once
#include "xml/XmlLoader.h"

// GUI_INFO: window definitions. This build has no window descriptors yet, so
// every element is refused and a GUI_INFO section with content fails to load;
// an empty one loads.
class XmlUILoader : public XmlLoader {
public:
    int OnElement(const XmlElement& element) override;
};
