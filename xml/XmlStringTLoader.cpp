#include "xml/XmlStringTLoader.h"

#include "xml/XmlStringTSystem.h"

int XmlStringTLoader::OnElement(const XmlElement& element)
{
    if (!element.IsName("STRINGTABLE")) return 0;
    const char* id = element.Attribute("id");
    const char* value = element.Attribute("value");
    if (id && value) XmlStringTSystem::Instance()->AddString(id, value);
    return 1;
}
