#pragma once
#include "action/KelPtr.h"
#include "xml/XmlImageInfo.h"
#include "xml/XmlLoader.h"

// IMAGE_INFO: IMAGE definitions with their RECT cells and REGION cut-outs.
// RECT and REGION attach to the image read last in this walk.
class XmlImageLoader : public XmlLoader {
public:
    int OnElement(const XmlElement& element) override;

private:
    int LoadImage(const XmlElement& element);
    int LoadCell(const XmlElement& element, bool region);

    CKelPtr<XmlImageInfo> current_;
    bool reserved_ = false;
};
