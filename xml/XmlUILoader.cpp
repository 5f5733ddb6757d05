#include "xml/XmlUILoader.h"

#include "xml/XmlLoaderFactory.h"

#include <string>

// Nested sections are refused silently: their own loaders take them.
int XmlUILoader::OnElement(const XmlElement& element)
{
    if (XmlLoaderFactory::IsSection(element)) return 0;
    return Refuse(element, std::string("window definitions are not supported yet: ") +
                               element.GetName() + " in " + GetSectionName());
}
