// kelpack schema: writes the tables of docs/xml-reference.md and the editor
// schema docs/kelui.xsd from the schema tables the loaders are tested
// against; with --check it only says whether the files are current.
#include "tools/kelpack/Kelpack.h"
#include "ui/XmlSchema.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using K = XmlValueKind;
using T = XmlTypeTable;

std::string S(std::string_view text)
{
    return std::string(text);
}

std::string TableNames(T table, const char* separator, size_t limit = 0)
{
    std::string text;
    size_t count = 0;
    for (const auto& entry : XmlType::Instance()->GetTable(table)) {
        if (limit && count++ == limit) return text + separator + "...";
        if (!text.empty()) text += separator;
        text += S(entry.name);
    }
    return text;
}

std::string KindText(const XmlSchemaAttribute& attribute)
{
    switch (attribute.kind) {
    case K::Text: return "text";
    case K::Literal: return "text shown as written (no string id)";
    case K::StringId: return "string id or text";
    case K::Image: return "image name";
    case K::Buffer: return "image name, colour, #PARENT or #SELF";
    case K::Sound: return "sound name";
    case K::File: return "file name";
    case K::Int: return "integer";
    case K::Bool: return "boolean";
    case K::Color: return "colour";
    case K::Coord: return "integer, '#' mark";
    case K::Value: return "integer or " + S(XmlSchema::TableTitle(attribute.table)) + " name";
    case K::Keyword: return "one of " + S(attribute.keywords);
    case K::Words: return "words of " + S(attribute.keywords) + " joined by '|'";
    case K::Flags: {
        std::string text = S(XmlSchema::TableTitle(attribute.table));
        if (attribute.alsoTable != T::Count) text += " or " + S(XmlSchema::TableTitle(attribute.alsoTable));
        return "flags: " + text;
    }
    case K::Constant: return "constant: " + S(XmlSchema::TableTitle(attribute.table));
    }
    return {};
}

// Markdown table cells hold no '|' of their own.
std::string Cell(std::string text)
{
    for (size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 2)) text.replace(at, 1, "\\|");
    return text;
}

std::string ElementTable(const XmlSchemaElement& element)
{
    std::string text = S(element.note) + "\n\n";
    if (element.anyAttribute) text += "Takes attributes of any name.\n\n";
    text += "| attribute | value | when absent | meaning |\n|---|---|---|---|\n";
    for (const XmlSchemaAttribute& attribute : element.attributes) {
        text += "| `" + S(attribute.name) + "` | " + Cell(KindText(attribute)) + " | " + Cell(S(attribute.absent)) +
                " | " + Cell(S(attribute.note)) + " |\n";
    }
    return text + "\n";
}

std::string CodeBlock(const std::string& xml)
{
    return "```xml\n" + xml + "```\n\n";
}

std::string SectionsBlock()
{
    std::string text;
    for (const XmlSchemaScope& section : XmlSchema::Sections()) {
        text += "### " + S(section.name) + "\n\n" + S(section.note) + "\n\n";
        if (section.name == "GUI_INFO") {
            text += "Its elements are CONTAINER and CONTROL trees; what each takes depends on its `type`: see "
                    "[Window types](#window-types).\n\n";
            continue;
        }
        for (const XmlSchemaElement* element : section.elements) {
            text += "#### " + S(section.name) + " / " + S(element->name) + "\n\n" + ElementTable(*element);
        }
        text += "Example:\n\n" + CodeBlock(XmlSchema::Example(section, 0));
    }
    return text;
}

// Elements that more than one window type takes, with the types.
std::map<const XmlSchemaElement*, std::vector<std::string>> SharedElements()
{
    std::map<const XmlSchemaElement*, std::vector<std::string>> users;
    for (const XmlSchemaScope& type : XmlSchema::WindowTypes()) {
        for (const XmlSchemaElement* element : type.elements) users[element].push_back(S(type.name));
    }
    for (auto it = users.begin(); it != users.end();) it = it->second.size() > 1 ? std::next(it) : users.erase(it);
    return users;
}

std::string Anchor(std::string text)
{
    std::string anchor;
    for (const char c : text) {
        if (c == ' ') anchor += '-';
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-') anchor += c;
        if (c >= 'A' && c <= 'Z') anchor += static_cast<char>(c - 'A' + 'a');
    }
    return anchor;
}

std::string SharedTitle(const XmlSchemaElement& element, const std::vector<std::string>& users)
{
    return S(element.name) + " (" + (users.size() > 4 ? std::to_string(users.size()) + " types" : [&] {
        std::string names;
        for (const std::string& user : users) names += (names.empty() ? "" : ", ") + user.substr(10);
        return names;
    }()) + ")";
}

std::string SharedBlock()
{
    std::string text;
    const auto shared = SharedElements();
    // In the order of first use, as the types list them.
    std::vector<const XmlSchemaElement*> order;
    for (const XmlSchemaScope& type : XmlSchema::WindowTypes()) {
        for (const XmlSchemaElement* element : type.elements) {
            if (shared.count(element) && std::find(order.begin(), order.end(), element) == order.end()) {
                order.push_back(element);
            }
        }
    }
    for (const XmlSchemaElement* element : order) {
        text += "#### " + SharedTitle(*element, shared.at(element)) + "\n\n" + ElementTable(*element);
    }
    return text;
}

std::string TypesBlock()
{
    std::string text;
    const auto shared = SharedElements();
    for (const XmlSchemaScope& type : XmlSchema::WindowTypes()) {
        text += "### " + S(type.name) + "\n\n" + S(type.note) + "\n\nElements, in the order the loader tries them:";
        for (const XmlSchemaElement* element : type.elements) {
            const auto found = shared.find(element);
            text += found == shared.end() ? " " + S(element->name)
                                          : " [" + S(element->name) + "](#" +
                                                Anchor(SharedTitle(*element, found->second)) + ")";
            text += element == type.elements.back() ? ".\n\n" : ",";
        }
        for (const XmlSchemaElement* element : type.elements) {
            if (shared.count(element)) continue;
            text += "#### " + S(type.name) + " / " + S(element->name) + "\n\n" + ElementTable(*element);
        }
        text += "Example:\n\n" + CodeBlock(XmlSchema::Example(type, 0));
    }
    return text;
}

std::string ConstantsBlock()
{
    std::string text;
    for (int i = 0; i < static_cast<int>(T::Count); ++i) {
        const T table = static_cast<T>(i);
        text += "### " + S(XmlSchema::TableTitle(table)) + " (" +
                std::to_string(XmlType::Instance()->GetTable(table).size()) + ")\n\n" + TableNames(table, ", ") +
                "\n\n";
    }
    return text;
}

// ---- the editor schema -----------------------------------------------------

std::string Escape(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

constexpr const char* kIntPattern = R"(\s*[+\-]?[0-9]*|0[xX][0-9a-fA-F]*)";

std::string Restriction(const std::string& name, const std::string& pattern)
{
    return "  <xs:simpleType name=\"" + name + "\">\n    <xs:restriction base=\"xs:string\">\n      <xs:pattern value=\"" +
           Escape(pattern) + "\"/>\n    </xs:restriction>\n  </xs:simpleType>\n";
}

std::string TypeName(const XmlSchemaAttribute& attribute)
{
    switch (attribute.kind) {
    case K::Int: return "kel-int";
    case K::Bool: return "kel-bool";
    case K::Color: return "kel-color";
    case K::Coord: return "kel-coord";
    case K::Value: return "kel-value";
    case K::Flags:
        return "kel-flags-" + std::to_string(static_cast<int>(attribute.table)) +
               (attribute.alsoTable != T::Count ? "-" + std::to_string(static_cast<int>(attribute.alsoTable)) : "");
    case K::Constant: return "kel-constant-" + std::to_string(static_cast<int>(attribute.table));
    case K::Keyword:
    case K::Words: return "kel-words-" + S(attribute.name);
    default: return "xs:string";
    }
}

std::string SimpleTypes()
{
    std::string text;
    text += Restriction("kel-int", kIntPattern);
    text += Restriction("kel-bool", std::string("[Tt][Rr][Uu][Ee]|[Ff][Aa][Ll][Ss][Ee]|") + kIntPattern);
    text += Restriction("kel-color", "#[0-9A-Fa-f]{6}|black|white|red|green|blue|yellow|magenta|aqua|gray|maroon|navy|"
                                     "purple|teal|silver|olive");
    text += Restriction("kel-coord", R"(\s*[+\-]?[0-9]*#?|0[xX][0-9a-fA-F]*#?)");
    text += Restriction("kel-value", TableNames(T::Value, "|") + "|" + kIntPattern);
    std::map<std::string, std::string> made;
    auto add = [&](const XmlSchemaAttribute& attribute) {
        const std::string name = TypeName(attribute);
        if (name.rfind("kel-flags-", 0) == 0) {
            std::string names = TableNames(attribute.table, "|");
            if (attribute.alsoTable != T::Count) names += "|" + TableNames(attribute.alsoTable, "|");
            made[name] = Restriction(name, "\\s*(" + names + ")\\s*(\\|\\s*(" + names + ")\\s*)*");
        } else if (name.rfind("kel-constant-", 0) == 0) {
            made[name] = Restriction(name, "\\s*(" + TableNames(attribute.table, "|") + ")\\s*");
        } else if (name.rfind("kel-words-", 0) == 0) {
            const std::string words(attribute.keywords);
            made[name] = attribute.kind == K::Keyword
                             ? Restriction(name, words)
                             : Restriction(name, "\\s*(" + words + ")\\s*(\\|\\s*(" + words + ")\\s*)*");
        }
    };
    std::vector<const XmlSchemaScope*> scopes;
    for (const XmlSchemaScope& scope : XmlSchema::Sections()) scopes.push_back(&scope);
    for (const XmlSchemaScope& scope : XmlSchema::WindowTypes()) scopes.push_back(&scope);
    for (const XmlSchemaScope* scope : scopes) {
        for (const XmlSchemaElement* element : scope->elements) {
            for (const XmlSchemaAttribute& attribute : element->attributes) add(attribute);
        }
    }
    for (const auto& [name, type] : made) text += type;
    return text;
}

// One element type: its attributes (the union when several scopes share a
// name; a name read two ways takes plain text), any content of the group.
std::string ComplexType(const std::string& name, const std::vector<const XmlSchemaElement*>& elements,
                        const std::string& group)
{
    std::vector<std::pair<std::string, std::string>> attributes;
    bool any = false;
    for (const XmlSchemaElement* element : elements) {
        any = any || element->anyAttribute;
        for (const XmlSchemaAttribute& attribute : element->attributes) {
            const std::string type = TypeName(attribute);
            const auto found = std::find_if(attributes.begin(), attributes.end(),
                                            [&](const auto& entry) { return entry.first == attribute.name; });
            if (found == attributes.end()) {
                attributes.emplace_back(S(attribute.name), type);
            } else if (found->second != type) {
                found->second = "xs:string";
            }
        }
    }
    std::string text = "  <xs:complexType name=\"" + name + "\">\n    <xs:group ref=\"" + group +
                       "\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>\n";
    for (const auto& [attribute, type] : attributes) {
        text += "    <xs:attribute name=\"" + attribute + "\" type=\"" + type + "\"/>\n";
    }
    if (any) text += "    <xs:anyAttribute processContents=\"skip\"/>\n";
    return text + "  </xs:complexType>\n";
}

std::string Xsd()
{
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- Made by `kelpack schema` from the loaders' tables; do not edit. Element names are read without\n"
        "     regard to letter case, the schema knows them in capitals. Which elements a CONTAINER or CONTROL\n"
        "     takes depends on its type: the schema allows the elements of every type, `kelpack check` knows\n"
        "     which belong to which. -->\n"
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n";
    text += SimpleTypes();
    // Any section may be nested in any other.
    text += "  <xs:group name=\"sections\">\n    <xs:choice>\n";
    for (const XmlSchemaScope& section : XmlSchema::Sections()) {
        text += "      <xs:element ref=\"" + S(section.name) + "\"/>\n";
    }
    text += "    </xs:choice>\n  </xs:group>\n";
    for (const XmlSchemaScope& section : XmlSchema::Sections()) {
        const bool gui = section.name == "GUI_INFO";
        // Elements by name: in GUI_INFO those of every window type.
        std::vector<std::pair<std::string, std::vector<const XmlSchemaElement*>>> byName;
        auto collect = [&](const XmlSchemaScope& scope) {
            for (const XmlSchemaElement* element : scope.elements) {
                const auto found = std::find_if(byName.begin(), byName.end(),
                                                [&](const auto& entry) { return entry.first == element->name; });
                if (found == byName.end()) {
                    byName.push_back({S(element->name), {element}});
                } else if (std::find(found->second.begin(), found->second.end(), element) == found->second.end()) {
                    found->second.push_back(element);
                }
            }
        };
        if (gui) {
            for (const XmlSchemaScope& type : XmlSchema::WindowTypes()) collect(type);
        } else {
            collect(section);
        }
        const std::string group = S(section.name) + ".content";
        text += "  <xs:group name=\"" + group + "\">\n    <xs:choice>\n";
        for (const auto& [name, elements] : byName) {
            text += "      <xs:element name=\"" + name + "\" type=\"" + S(section.name) + "." + name + "\"/>\n";
        }
        text += "      <xs:group ref=\"sections\"/>\n    </xs:choice>\n  </xs:group>\n";
        for (const auto& [name, elements] : byName) text += ComplexType(S(section.name) + "." + name, elements, group);
        text += "  <xs:element name=\"" + S(section.name) + "\">\n    <xs:complexType>\n      <xs:group ref=\"" + group +
                "\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>\n    </xs:complexType>\n  </xs:element>\n";
    }
    return text + "</xs:schema>\n";
}

// ---- files -----------------------------------------------------------------

struct Block {
    const char* name;
    std::string (*make)();
};

const Block kBlocks[] = {
    {"sections", SectionsBlock},
    {"shared", SharedBlock},
    {"types", TypesBlock},
    {"constants", ConstantsBlock},
};

// The reference with every generated block made anew; false when a marker is
// missing.
bool Regenerate(const std::string& reference, std::string& made)
{
    made = reference;
    for (const Block& block : kBlocks) {
        const std::string begin = std::string("<!-- generated: ") + block.name + " -->\n";
        const std::string end = std::string("<!-- end: ") + block.name + " -->";
        const size_t from = made.find(begin);
        const size_t to = made.find(end);
        if (from == std::string::npos || to == std::string::npos || to < from) {
            std::fprintf(stderr, "kelpack schema: the reference lacks the markers of the block '%s'\n", block.name);
            return false;
        }
        made.replace(from + begin.size(), to - from - begin.size(), "\n" + block.make());
    }
    return true;
}

} // namespace

int KelpackSchema(int argc, char** argv)
{
    const bool check = argc == 2 && std::strcmp(argv[0], "--check") == 0;
    if (argc != 1 && !check) return kKelpackUsage;
    std::string folder = argv[argc - 1];
    if (folder.back() != '/' && folder.back() != '\\') folder += '/';
    const std::string referencePath = folder + "xml-reference.md";
    const std::string xsdPath = folder + "kelui.xsd";

    std::vector<char> bytes;
    if (!KelpackReadFile(referencePath.c_str(), bytes)) return kKelpackFailed;
    std::string reference;
    if (!Regenerate(std::string(bytes.begin(), bytes.end()), reference)) return kKelpackFailed;
    const std::string xsd = Xsd();

    if (!check) {
        return KelpackWriteFile(referencePath.c_str(), reference.data(), reference.size()) &&
                       KelpackWriteFile(xsdPath.c_str(), xsd.data(), xsd.size())
                   ? kKelpackOk
                   : kKelpackFailed;
    }
    int result = kKelpackOk;
    const std::pair<const std::string*, const std::string*> files[] = {{&referencePath, &reference},
                                                                        {&xsdPath, &xsd}};
    for (const auto& [path, made] : files) {
        std::vector<char> current;
        if (!KelpackReadFile(path->c_str(), current) || std::string(current.begin(), current.end()) != *made) {
            std::printf("stale: %s differs from what the loaders' tables give (run kelpack schema %s)\n",
                        path->c_str(), argv[argc - 1]);
            result = kKelpackFailed;
        }
    }
    if (result == kKelpackOk) std::printf("current: %s and %s\n", referencePath.c_str(), xsdPath.c_str());
    return result;
}
