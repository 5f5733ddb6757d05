#pragma once
#include "xml/XmlElement.h"
#include "xml/XmlType.h"

#include <windows.h>

#include <string>

// Attribute reads shared by the window-definition loaders. Absent attributes
// give the kind's absent value (empty text, 0, CLR_INVALID); the "...If"
// forms leave the field alone when the attribute is absent.
namespace XmlAttr {

inline std::string Text(const XmlElement& element, const char* name)
{
    const char* text = element.Attribute(name);
    return text ? text : "";
}

inline int Int(const XmlElement& element, const char* name)
{
    return XmlType::ToInt(element.Attribute(name));
}

inline int Bool(const XmlElement& element, const char* name)
{
    return XmlType::ToBool(element.Attribute(name));
}

inline COLORREF Color(const XmlElement& element, const char* name)
{
    return XmlType::ToColor(element.Attribute(name));
}

inline POINT Point(const XmlElement& element, const char* x, const char* y)
{
    return POINT{Int(element, x), Int(element, y)};
}

inline SIZE Size(const XmlElement& element, const char* cx, const char* cy)
{
    return SIZE{Int(element, cx), Int(element, cy)};
}

template <class Field>
void IntIf(const XmlElement& element, const char* name, Field& field)
{
    if (const char* text = element.Attribute(name)) field = static_cast<Field>(XmlType::ToInt(text));
}

inline void BoolIf(const XmlElement& element, const char* name, int& field)
{
    if (const char* text = element.Attribute(name)) field = XmlType::ToBool(text);
}

} // namespace XmlAttr
