#pragma once
#include "xml/XmlType.h"

#include <string>
#include <string_view>
#include <vector>

// What the resource files may hold: per section and per window type the
// elements the loaders take and the attributes they read, with the kind of
// value each expects. The reference, the editor schema and `kelpack check`
// are made from these tables, and a test holds them against the loaders.

// How an attribute's text is read.
enum class XmlValueKind {
    Text,        // taken as written
    Literal,     // text shown as written: no string table is looked up
    StringId,    // a string table id; an unknown id is shown as written
    Image,       // an IMAGE name, else a file path or http:// URL
    Buffer,      // an image as Image, a colour, "#PARENT" or "#SELF"
    Sound,       // a SOUND name, else a file path
    File,        // a file name appended to the common or specific folder
    Int,         // decimal, or hexadecimal after "0x"
    Bool,        // "true", "false" or a number
    Color,       // a colour name or "#RRGGBB"
    Coord,       // a number, '#' after it counts it from the far edge
    Flags,       // constant names of a table joined by '|'
    Constant,    // one constant name of a table
    Value,       // one general value name, else a number
    Keyword,     // one of the words of `keywords`, letter case aside
    Words,       // words of `keywords` joined by '|', letter case aside
};

struct XmlSchemaAttribute {
    std::string_view name;
    XmlValueKind kind = XmlValueKind::Text;
    // The constant table of Flags and Constant, and a second table whose
    // names are taken too (XmlTypeTable::Count for none).
    XmlTypeTable table = XmlTypeTable::Count;
    XmlTypeTable alsoTable = XmlTypeTable::Count;
    // Keyword and Words: the words, '|' between them.
    std::string_view keywords;
    // What an absent attribute means.
    std::string_view absent;
    std::string_view note;
    // A value for examples; empty: one made from the kind.
    std::string_view sample;
};

struct XmlSchemaElement {
    std::string_view name;
    std::string_view note;
    std::vector<XmlSchemaAttribute> attributes;
    // Every attribute is taken whatever its name (CONFIG).
    bool anyAttribute = false;
};

enum class XmlSchemaScopeKind { Section, Container, Control };

// A section (root element of a resource file) or a window type: the elements
// that may appear inside it.
struct XmlSchemaScope {
    std::string_view name;  // section element name or CTRL_TYPE_ constant
    XmlSchemaScopeKind kind = XmlSchemaScopeKind::Section;
    std::string_view note;
    std::vector<const XmlSchemaElement*> elements;
    // A window type whose elements only load in a certain order and mix
    // writes its example by hand; the others' are made from the table.
    std::string_view example;
};

namespace XmlSchema {

// CONFIG_INFO, STRINGTABLE_INFO, IMAGE_INFO, SOUND_INFO, MENU_INFO, GUI_INFO.
const std::vector<XmlSchemaScope>& Sections();
// The two container types, then the 21 control types, in constant order.
const std::vector<XmlSchemaScope>& WindowTypes();

// What the names of a constant table are, for messages and the reference.
std::string_view TableTitle(XmlTypeTable table);

const XmlSchemaScope* FindSection(std::string_view name);
// By CTRL_TYPE_ name (trimmed, exact), as the loader picks the type.
const XmlSchemaScope* FindWindowType(const char* typeText);
// Element names compare without regard to letter case, attribute names exactly.
const XmlSchemaElement* FindElement(const XmlSchemaScope& scope, std::string_view name);
const XmlSchemaAttribute* FindAttribute(const XmlSchemaElement& element, std::string_view name);

// A scope as written in a file, every attribute with a sample value, indented
// by `indent` spaces: a window type's CONTAINER or CONTROL element with its
// elements inside; a section with one of each of its elements (GUI_INFO: one
// window of each type). It loads without failure.
std::string Example(const XmlSchemaScope& scope, int indent);

} // namespace XmlSchema
