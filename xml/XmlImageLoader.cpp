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
    const char* name = element.Attribute("name");
    if (!name || !*name) return Refuse(element, "IMAGE without name");
    const char* file = element.Attribute("file");
    XmlType* types = XmlType::Instance();
    XmlImageSystem* images = XmlImageSystem::Instance();
    if (!reserved_) {
        reserved_ = true;
        images->Reserve(element.CountSiblings("IMAGE"));
    }
    CKelPtr<XmlImageInfo> info(new XmlImageInfo());
    const XmlElement firstChild = element.FirstChildElement();
    info->Reserve(firstChild.CountSiblings("RECT"), firstChild.CountSiblings("REGION"));
    info->SetName(name);
    info->SetFile(file ? file : name);
    info->SetSpecificPath(XmlType::ToBool(element.Attribute("specificpath")));
    info->SetDrawType(types->ToDrawType(element.Attribute("drawtype")));
    info->SetAlphaValue(XmlType::ToInt(element.Attribute("alphavalue")));
    info->SetMaskColor(XmlType::ToColor(element.Attribute("maskcolor")));
    info->SetCount(XmlType::ToInt(element.Attribute("count")));
    info->SetDelay(XmlType::ToInt(element.Attribute("delay")));
    current_ = info;
    return images->AddImageInfo(info);
}

int XmlImageLoader::LoadCell(const XmlElement& element, bool region)
{
    if (!current_) {
        return Refuse(element, std::string(element.GetName()) + " before any IMAGE");
    }
    const int x = XmlType::ToInt(element.Attribute("x"));
    const int y = XmlType::ToInt(element.Attribute("y"));
    const int cx = XmlType::ToInt(element.Attribute("cx"));
    const int cy = XmlType::ToInt(element.Attribute("cy"));
    if (region) {
        current_->AddRegion(x, y, cx, cy);
    } else {
        current_->AddRect(x, y, cx, cy);
    }
    return 1;
}
