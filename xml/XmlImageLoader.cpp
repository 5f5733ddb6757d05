/*
 * Turns IMAGE elements into XmlImageInfo records registered by name, and RECT and REGION elements
 * into cells and cut-out rectangles of the image read last. LoadImage reads all of its attributes
 * in one pass and counts its children to size both lists. It keeps the new info in current_, so
 * the RECT and REGION children met as the walk descends attach to it. The first IMAGE also
 * reserves registry room for itself and its siblings.
 */
#include "xml/XmlImageLoader.h"

#include "xml/XmlImageSystem.h"
#include "xml/XmlType.h"

#include <string>

int XmlImageLoader::OnElement(const XmlElement& element)
{
    if (element.IsName("IMAGE")) return LoadImage(element);
    if (element.IsName("RECT")) return LoadCell(element, false);
    if (element.IsName("REGION")) return LoadCell(element, true);
    return 0;
}

int XmlImageLoader::LoadImage(const XmlElement& element)
{
    static constexpr XmlAttributeNames kNames{"name",       "file",      "specificpath", "drawtype",
                                              "alphavalue", "maskcolor", "count",        "delay"};
    const XmlAttributeValues values(element, kNames);
    const char* name = values[0];
    // An empty name is refused like a missing one, since the registry would not accept it.
    if (!name || !*name) return Refuse(element, "IMAGE without name");
    const char* file = values[1];
    XmlImageSystem* images = XmlImageSystem::Instance();
    if (!reserved_) {
        reserved_ = true;
        // Elements of any name are counted, sparing a name test each: in a
        // section of these alone (the usual file) the count is exact.
        images->Reserve(element.CountSiblings(nullptr));
    }
    CKelPtr<XmlImageInfo> info(new XmlImageInfo());
    std::size_t cells = 0, regions = 0;
    for (XmlElement child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        if (child.IsName("RECT")) {
            ++cells;
        } else if (child.IsName("REGION")) {
            ++regions;
        }
    }
    info->Reserve(cells, regions);
    info->SetName(name);
    // Without a file attribute, the name doubles as the file name.
    info->SetFile(file ? file : name);
    info->SetSpecificPath(XmlType::ToBool(values[2]));
    info->SetDrawType(XmlType::Instance()->ToDrawType(values[3]));
    info->SetAlphaValue(XmlType::ToInt(values[4]));
    info->SetMaskColor(XmlType::ToColor(values[5]));
    info->SetCount(XmlType::ToInt(values[6]));
    info->SetDelay(XmlType::ToInt(values[7]));
    current_ = info;
    return images->AddImageInfo(info);
}

int XmlImageLoader::LoadCell(const XmlElement& element, bool region)
{
    if (!current_) {
        // The reason reads, for example, "RECT before any IMAGE".
        return Refuse(element, std::string(element.GetName()) + " before any IMAGE");
    }
    static constexpr XmlAttributeNames kNames{"x", "y", "cx", "cy"};
    const XmlAttributeValues values(element, kNames);
    const int x = XmlType::ToInt(values[0]);
    const int y = XmlType::ToInt(values[1]);
    const int cx = XmlType::ToInt(values[2]);
    const int cy = XmlType::ToInt(values[3]);
    if (region) {
        current_->AddRegion(x, y, cx, cy);
    } else {
        // RECT x=10 y=5 cx=20 cy=8 is stored as the rectangle from 10,5 to 30,13.
        current_->AddRect(x, y, cx, cy);
    }
    return 1;
}
