#include "xml/XmlStringTLoader.h"

#include "xml/XmlStringTSystem.h"

int XmlStringTLoader::OnElement(const XmlElement& element)
{
    if (!element.IsName("STRINGTABLE")) return 0;
    XmlStringTSystem* strings = XmlStringTSystem::Instance();
    if (!reserved_) {
        reserved_ = true;
        strings->Reserve(element.CountSiblings("STRINGTABLE"));
    }
    const char* id = element.Attribute("id");
    const char* value = element.Attribute("value");
    if (id && value) strings->AddString(id, value);
    return 1;
}
