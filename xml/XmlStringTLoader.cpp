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
    static const char* const kNames[] = {"id", "value"};
    const XmlAttributeValues values(element, kNames);
    if (values[0] && values[1]) strings->AddString(values[0], values[1]);
    return 1;
}
