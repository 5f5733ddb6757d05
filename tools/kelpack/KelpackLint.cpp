/*
 * Checks a skin's XML configuration against the module's schema ahead of packing, and gathers
 * findings rather than stopping at the first. Run loads the configuration file, and LoadFile
 * parses it and walks every element with XmlSchemaWalker. CheckElement tests names, attributes and
 * text encoding, recording what is defined (images_, sounds_, strings_, ids_) and what is used
 * (references_, commands_). FILE includes inside CONFIG_INFO recurse through CheckFile during the
 * walk. ResolveReferences runs only once every file is loaded, since a use may come before the
 * file that defines it.
 */
#include "tools/kelpack/KelpackLint.h"

#include "tools/kelpack/Kelpack.h"
#include "action/ActionFactory.h"
#include "containers/ContainerRegistry.h"
#include "services/AnimatedBitmap.h"
#include "services/OggDecoder.h"
#include "services/WaveDecoder.h"
#include "ui/XmlButtonControl.h"
#include "ui/XmlMenu.h"
#include "xml/KelFileBlowFish.h"
#include "xml/XmlScriptSystem.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <pugixml.hpp>

namespace {

using K = XmlValueKind;

// As the module parses resource files.
constexpr unsigned kParseFlags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol;

// Changes only ASCII letters and ignores the locale, so names lowered here compare the same on any
// system.
std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

std::string_view Trim(std::string_view text)
{
    // Blank means space or '\t' to '\r' (tab, LF, VT, FF, CR), a fixed set rather than the
    // locale's.
    while (!text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r'))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || (text.back() >= '\t' && text.back() <= '\r'))) {
        text.remove_suffix(1);
    }
    return text;
}

// Every piece is kept, empty ones too: "A||B" gives "A", "" and "B", and empty text gives one
// empty piece, so callers skip empty pieces themselves.
std::vector<std::string_view> Split(std::string_view text)
{
    std::vector<std::string_view> pieces;
    for (;;) {
        const size_t bar = text.find('|');
        pieces.push_back(Trim(text.substr(0, bar)));
        if (bar == std::string_view::npos) return pieces;
        text.remove_prefix(bar + 1);
    }
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// What ToInt reads to the end: decimal with sign after leading space, or
// "0x" and hexadecimal digits.
bool IsInt(std::string_view text)
{
    // The hex form takes no blank or sign; "0x" alone falls through to the decimal test and fails
    // on 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        return std::all_of(text.begin() + 2, text.end(), IsHexDigit);
    }
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    // A lone sign and trailing blanks are refused.
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

constexpr const char* kColorNames[] = {"black", "white", "red",    "green",  "blue",   "yellow", "magenta", "aqua",
                                       "gray",  "maroon", "navy", "purple", "teal",   "silver", "olive"};

// A name must match exactly in lower case; any other value must be exactly '#' and six hex digits.
bool IsColor(std::string_view text)
{
    for (const char* name : kColorNames) {
        if (text == name) return true;
    }
    return text.size() == 7 && text[0] == '#' && std::all_of(text.begin() + 1, text.end(), IsHexDigit);
}

// Edit distance kept in one row, with letters compared case-insensitively; diagonal carries the
// previous row's value at j - 1. Example: "colr" and "color" give 1, and "Color" and "color" give
// 0.
size_t Distance(std::string_view a, std::string_view b)
{
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// " (did you mean X?)" for the closest candidate within a third of the word's
// length (at least 1, and letter case alone always), else "".
template <class Names>
std::string DidYouMean(std::string_view word, const Names& candidates)
{
    std::string best;
    // Starting one above the allowed distance means only candidates within max(1, len / 3) win: a
    // nine-letter word accepts up to 3 edits, a two-letter word 1. A strictly smaller distance is
    // needed, so among ties the first candidate stays.
    size_t bestDistance = std::max<size_t>(1, word.size() / 3) + 1;
    for (const auto& candidate : candidates) {
        const std::string_view name(candidate);
        const size_t distance = Distance(word, name);
        // A distance of 0 with differing bytes means letter case alone; such a candidate always
        // replaces the current best.
        const bool caseOnly = distance == 0 && name != word;
        if (distance < bestDistance || caseOnly) {
            best = std::string(name);
            bestDistance = caseOnly ? 0 : distance;
        }
    }
    return best.empty() ? std::string() : " (did you mean " + best + "?)";
}

std::vector<std::string_view> TableNames(XmlTypeTable table)
{
    std::vector<std::string_view> names;
    // Count marks an attribute without a table: it gives no names, and InTable never matches it.
    if (table == XmlTypeTable::Count) return names;
    for (const auto& entry : XmlType::Instance()->GetTable(table)) names.push_back(entry.name);
    return names;
}

bool InTable(XmlTypeTable table, std::string_view name)
{
    DWORD value = 0;
    return table != XmlTypeTable::Count && XmlType::Instance()->GetTable(table).Find(name, value);
}

// True when text holds bytes above 127 that form well-made UTF-8 sequences
// throughout: the file was saved as UTF-8, not in a code page.
bool LooksLikeUtf8(std::string_view text)
{
    bool multiByte = false;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // Lead bytes 0x80 to 0xC1 start no sequence. A sequence running past the end, or with a
        // byte outside 0x80 to 0xBF after its lead, fails the whole text.
        const size_t length = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        multiByte = true;
        i += length;
    }
    // Plain ASCII gives false, since at least one multi-byte sequence is needed. Example:
    // "caf\xC3\xA9" gives true.
    return multiByte;
}

// A name with '_' and no blank: what string ids look like, not text.
bool LooksLikeId(const std::string& text)
{
    // Example: "IDS_TITLE" looks like an id, while "Save_as file" does not.
    return text.find(' ') == std::string::npos && text.find('_') != std::string::npos;
}

// Why text is not text of the code page (the first bad byte), or "".
std::string NotTextOf(std::string_view text, UINT codePage)
{
    char hex[8];
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // IsDBCSLeadByteEx says whether the byte starts a two-byte character in that code page; a
        // single-byte code page always gives 1 here.
        const size_t length = IsDBCSLeadByteEx(codePage, c) ? 2 : 1;
        std::snprintf(hex, sizeof hex, "0x%02X", c);
        if (i + length > text.size()) return "a lone lead byte " + std::string(hex) + " at its end";
        // With MB_ERR_INVALID_CHARS the conversion fails, returning 0, for a byte or pair the code
        // page does not define. The result then reads like "the byte 0x81 at byte 5".
        if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data() + i, static_cast<int>(length), nullptr,
                                0) <= 0) {
            return std::string(length == 2 ? "the pair starting with " : "the byte ") + hex + " at byte " +
                   std::to_string(i);
        }
        i += length;
    }
    return {};
}

bool FileExists(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // A directory of that name does not count as a file.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsRemote(std::string_view name)
{
    return name.rfind("http://", 0) == 0 || name.rfind("https://", 0) == 0;
}

std::string Quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

// The text the module parses: UTF-16 turned into the code page, enciphered
// data up to its first zero byte with line ends made LF.
std::string TextOf(std::vector<char> bytes, bool enciphered)
{
    // A byte order mark FF FE means UTF-16 little-endian and FE FF big-endian. The units after it,
    // up to the first zero unit, are turned into the ANSI code page; an odd last byte is dropped.
    if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'))) {
        const bool little = bytes[0] == '\xFF';
        std::wstring wide;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
            const auto hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
            if ((lo | hi) == 0) break;
            wide += static_cast<wchar_t>(lo | hi << 8);
        }
        const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                             nullptr, nullptr);
        // The first call only sizes the result; a size of 0 leaves bytes empty.
        bytes.assign(static_cast<size_t>(size), 0);
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), size, nullptr,
                            nullptr);
    }
    // Plain files go on unchanged. Enciphered ones end at their first zero byte and have CR and
    // CRLF turned into LF, so "a\r\nb\rc" becomes "a\nb\nc".
    if (!enciphered) return std::string(bytes.begin(), bytes.end());
    std::string text;
    const auto end = std::find(bytes.begin(), bytes.end(), '\0');
    for (auto p = bytes.begin(); p != end; ++p) {
        if (*p != '\r') {
            text += *p;
            continue;
        }
        text += '\n';
        if (p + 1 != end && p[1] == '\n') ++p;
    }
    return text;
}

const char* AttributeText(const XmlElement& element, const char* name)
{
    // Straight from the node: the element's accessors report reads.
    const pugi::xml_attribute attribute = element.GetNode().attribute(name);
    // Null marks an absent attribute, unlike the empty string that pugixml's value() gives.
    return attribute ? attribute.value() : nullptr;
}

bool IsWindowElement(const XmlElement& element)
{
    return element.IsName("CONTAINER") || element.IsName("CONTROL");
}

// Callback for ActionFactory::Enumerate; context must point at a std::vector<std::string>, which
// receives the lowered name.
void __stdcall CollectElementName(const char* name, void* context)
{
    static_cast<std::vector<std::string>*>(context)->push_back(Lower(name));
}

} // namespace

KelpackLint::KelpackLint(std::string common, std::string specific, std::vector<std::string> scriptElements,
                         std::vector<std::string> scriptMethods)
    : common_(std::move(common)), specific_(std::move(specific))
{
    // Entries read "Element.method" and are split at the last dot; entries without a dot, or with
    // the dot first or last, are skipped. Example: "Player.Play" adds "play" to
    // scriptMethods_["player"] and "player" to the script's elements. Names are lowered for
    // case-insensitive lookup.
    for (const std::string& entry : scriptMethods) {
        const size_t dot = entry.rfind('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == entry.size()) continue;
        const std::string element = Lower(entry.substr(0, dot));
        scriptMethods_[element].push_back(Lower(entry.substr(dot + 1)));
        scriptElements.push_back(element);
    }
    // With no script names at all, scriptElements_ stays empty, which turns off the check of
    // COMMAND actions in ResolveReferences.
    if (scriptElements.empty()) return;
    // The module's own elements answer a COMMAND as well as the script's.
    for (std::string& name : scriptElements) scriptElements_.push_back(Lower(std::move(name)));
    // The container elements registered on a local factory are listed into scriptElements_ beside
    // the script's names.
    ActionFactory factory;
    RegisterContainerElements(factory);
    factory.Enumerate(CollectElementName, &scriptElements_);
}

void KelpackLint::Run(const std::string& config)
{
    // The configuration comes from the specific folder and gets the zero-byte and line-end
    // handling of enciphered text. References are resolved only after every included file has been
    // loaded.
    LoadFile(FullPath(true, config), true, 0);
    ResolveReferences();
}

std::string KelpackLint::FullPath(bool specific, const std::string& file) const
{
    // No separator is put between folder and file, so each folder must carry its own trailing
    // separator.
    return (specific ? specific_ : common_) + file;
}

int KelpackLint::LineOf(const Place& place, const XmlElement& element)
{
    // offset_debug gives the element's offset in the parsed buffer, or a negative value when
    // unknown. Counting '\n' before it gives a 1-based line, with 0 meaning unknown. place.text
    // must be the very text the document was parsed from.
    const std::ptrdiff_t offset = element.GetNode().offset_debug();
    if (offset < 0) return 0;
    const auto end = place.text->begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(place.text->size()));
    return 1 + static_cast<int>(std::count(place.text->begin(), end, '\n'));
}

void KelpackLint::Report(KelpackFinding::Severity severity, const std::string& file, int line, std::string text)
{
    // Findings keep the order in which they were found.
    findings_.push_back({severity, file, line, std::move(text)});
}

void KelpackLint::LoadFile(const std::string& path, bool wantEnciphered, int depth)
{
    // Cycles and depth are the module's to report; here they only end the walk.
    if (static_cast<size_t>(depth) > XmlScriptSystem::kMaxIncludeDepth || !reading_.insert(Lower(path)).second) return;
    std::vector<char> bytes;
    const KelpackRead got = KelpackReadBytes(path.c_str(), bytes);
    // Only a cut read is reported here; a missing or unreadable file ends the walk silently,
    // because the FILE that names it reports it.
    if (got == KelpackRead::kCut) {
        Report(KelpackFinding::Error, path, 0,
               "file larger than " + std::to_string(kKelpackMaxWholeFile >> 20) +
                   " MB: the module refuses it (or it is a device that reads without end)");
        reading_.erase(Lower(path));
        return;
    }
    const bool read = got == KelpackRead::kWhole;
    // An enciphered file is recognised by its signature, then read again through
    // CKelFileBlowFish::ReadWholeFile into bytes.
    const bool enciphered = read && CKelFileBlowFish::HasSignature(bytes.data(), bytes.size());
    DWORD length = 0;
    if (!read || (enciphered && !CKelFileBlowFish::ReadWholeFile(path.c_str(), bytes, length))) {
        reading_.erase(Lower(path));
        return;
    }
    // TextOf's zero-byte and line-end handling applies when the includer asked for an enciphered
    // file or when the file carries the signature.
    const std::string text = TextOf(std::move(bytes), wantEnciphered || enciphered);
    const Place place{path, &text};
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size(), kParseFlags,
                                                               pugi::encoding_utf8);
    if (!parsed) {
        // parsed.offset is clamped to the text so that the line count stays inside it.
        const auto end = text.begin() + std::min<std::ptrdiff_t>(parsed.offset, static_cast<std::ptrdiff_t>(text.size()));
        Report(KelpackFinding::Error, path, 1 + static_cast<int>(std::count(text.begin(), end, '\n')),
               std::string("XML parse error: ") + parsed.description());
        reading_.erase(Lower(path));
        return;
    }
    const XmlElement root(document.document_element(), 0);
    // An unknown root is reported, yet the walk still goes on through its children.
    if (!XmlSchema::FindSection(root.GetName())) {
        Report(KelpackFinding::Error, path, LineOf(place, root), std::string("unknown root element ") + root.GetName());
    }
    // A stack of (depth, qualified name) for the windows around the current element. It is shared
    // by every visit of this file's walk and trimmed by CheckElement.
    std::vector<std::pair<int, std::string>> windows;
    XmlSchemaWalker::Walk(root, [&](const XmlSchemaWalker::Visit& visit) {
        CheckElement(place, visit, windows);
        // Each element that follows a nested section root among its siblings gets a warning.
        if (visit.sectionRoot && visit.node.GetDepth() > 0) {
            for (XmlElement after = visit.node.NextSiblingElement(); after; after = after.NextSiblingElement()) {
                Report(KelpackFinding::Warning, path, LineOf(place, after),
                       std::string(after.GetName()) + " follows the nested section " + visit.node.GetName() +
                           " and is never loaded");
            }
        }
        // Only a FILE in the CONFIG_INFO scope includes another file. The include is loaded at
        // once, inside this walk, so its findings appear between this file's own.
        if (visit.element && visit.element->name == "FILE" && visit.scope && visit.scope->name == "CONFIG_INFO") {
            CheckFile(place, LineOf(place, visit.node), visit.node, depth);
        }
    });
    reading_.erase(Lower(path));
}

void KelpackLint::CheckElement(const Place& place, const XmlSchemaWalker::Visit& visit,
                               std::vector<std::pair<int, std::string>>& windows)
{
    const XmlElement& node = visit.node;
    const int line = LineOf(place, node);
    // Section roots and elements outside any scope get no schema checks. Among the latter, only a
    // CONTAINER or CONTROL is reported, as being of unknown type or having no type.
    if (visit.sectionRoot || !visit.scope) {
        if (!visit.sectionRoot && IsWindowElement(node)) {
            const char* type = AttributeText(node, "type");
            std::vector<std::string_view> types;
            for (const XmlSchemaScope& scope : XmlSchema::WindowTypes()) types.push_back(scope.name);
            Report(KelpackFinding::Error, place.file, line,
                   type ? std::string(node.GetName()) + " of unknown type " + Quoted(type) + DidYouMean(Trim(type), types)
                        : std::string(node.GetName()) + " without type");
        }
        return;
    }
    // The element is not in its scope's schema; the suggestion is drawn from that scope's element
    // names.
    if (!visit.element) {
        std::vector<std::string_view> names;
        for (const XmlSchemaElement* element : visit.scope->elements) names.push_back(element->name);
        Report(KelpackFinding::Error, place.file, line,
               "unknown element " + std::string(node.GetName()) + " in " + std::string(visit.scope->name) +
                   DidYouMean(node.GetName(), names));
        return;
    }
    const XmlSchemaElement& element = *visit.element;
    const int depth = node.GetDepth();
    // Outside sections, a non-window element after a CONTAINER or CONTROL sibling is warned about
    // once, because the loop stops at the first window sibling it finds.
    if (visit.scope->kind != XmlSchemaScopeKind::Section && !IsWindowElement(node)) {
        for (pugi::xml_node before = node.GetNode().previous_sibling(); before; before = before.previous_sibling()) {
            const XmlElement sibling(before, depth);
            if (!IsWindowElement(sibling)) continue;
            Report(KelpackFinding::Warning, place.file, line,
                   std::string(node.GetName()) + " follows a child " + sibling.GetName() +
                       ": the loader hands it to that child or refuses it (a window's own elements come before "
                       "its first child window)");
            break;
        }
    }
    // The windows this element sits in, nearest last.
    while (!windows.empty() && windows.back().first >= depth) windows.pop_back();
    if (visit.scope->kind != XmlSchemaScopeKind::Section && IsWindowElement(node)) {
        const char* name = AttributeText(node, "name");
        // An unnamed window still takes a place, as "" or as its parent's name followed by ".".
        const std::string own = name ? name : "";
        const std::string qualified = windows.empty() ? own : windows.back().second + "." + own;
        windows.emplace_back(depth, qualified);
        // ids_ collects everything a COMMAND name may refer to: windows here, and menu nodes and
        // targets below.
        ids_.insert(qualified);
        CheckButtonKind(place, line, node);
    }
    if (visit.scope->name == "MENU_INFO" && element.name != "COLORS" && element.name != "IMAGELIST") {
        // Menu nodes are named "<menu>.<popup>.<item>" by nesting.
        std::string qualified;
        // Climbs through every element ancestor but prepends only the names of MENU, POPUP and
        // ITEM ones. So MENU main, POPUP file, ITEM open gives "main.file.open", and a missing
        // name adds an empty part.
        for (pugi::xml_node up = node.GetNode(); up && up.type() == pugi::node_element; up = up.parent()) {
            const XmlElement ancestor(up, 0);
            if (!ancestor.IsName("MENU") && !ancestor.IsName("POPUP") && !ancestor.IsName("ITEM")) continue;
            qualified = std::string(up.attribute("name").value()) + (qualified.empty() ? "" : "." + qualified);
        }
        ids_.insert(qualified);
        size_t items = 0;
        // Counts only the direct POPUP and ITEM children; text and other elements are left out.
        for (pugi::xml_node child = node.GetNode().first_child(); child; child = child.next_sibling()) {
            const XmlElement item(child, 0);
            items += child.type() == pugi::node_element && (item.IsName("POPUP") || item.IsName("ITEM"));
        }
        if (items > XmlMenu::kMaxItems) {
            Report(KelpackFinding::Error, place.file, line,
                   std::string(node.GetName()) + " " + Quoted(qualified) + " holds " + std::to_string(items) +
                       " items; a menu takes at most " + std::to_string(XmlMenu::kMaxItems) +
                       ": CreateMenu gives none");
        }
    }
    if (const char* target = AttributeText(node, "target")) ids_.insert(target);
    // A TARGET adds its name as an id, or an empty one when it has no name.
    if (element.name == "TARGET") ids_.insert(AttributeText(node, "name") ? AttributeText(node, "name") : "");
    // Encoding checks come before the schema lookup, so elements that take any attribute still get
    // them.
    for (const XmlAttribute attribute : node.Attributes()) {
        const std::string what = std::string(element.name) + " " + attribute.name;
        if (LooksLikeUtf8(attribute.value)) {
            Report(KelpackFinding::Warning, place.file, line,
                   "UTF-8 text in " + what +
                       ": the module reads the system's code page and shows it garbled (save the file in the "
                       "code page, or as UTF-16)");
        }
        // A codePage_ of 0 turns the code page check off.
        const std::string notText = codePage_ ? NotTextOf(attribute.value, codePage_) : std::string();
        if (!notText.empty()) {
            Report(KelpackFinding::Error, place.file, line,
                   what + " is not text of code page " + std::to_string(codePage_) + ": " + notText +
                       (LooksLikeUtf8(attribute.value) ? " (the file looks saved as UTF-8)" : ""));
        }
        if (element.anyAttribute) continue;
        const XmlSchemaAttribute* known = XmlSchema::FindAttribute(element, attribute.name);
        if (!known) {
            std::vector<std::string_view> names;
            for (const XmlSchemaAttribute& candidate : element.attributes) names.push_back(candidate.name);
            Report(KelpackFinding::Error, place.file, line,
                   "unknown attribute " + std::string(attribute.name) + " on " + std::string(element.name) +
                       DidYouMean(attribute.name, names));
            continue;
        }
        CheckAttribute(place, line, element, *known, attribute.value);
    }
    // STRINGTABLE entries are keyed by id, and other elements by name.
    const char* name = AttributeText(node, element.name == "STRINGTABLE" ? "id" : "name");
    if (visit.scope->name == "IMAGE_INFO" && element.name == "IMAGE" && name && *name) {
        images_.insert(name);
        const char* file = AttributeText(node, "file");
        const std::string source = file ? file : name;
        // A remote image is only recorded, while a local one must exist and decode. specificpath
        // picks the specific folder only when ToBool gives 1, and without a file attribute the
        // name serves as the file.
        if (!IsRemote(source)) {
            CheckImageFile(FullPath(XmlType::ToBool(AttributeText(node, "specificpath")) == 1, source), node, place,
                           line);
        }
    } else if (visit.scope->name == "SOUND_INFO" && element.name == "SOUND" && name && *name) {
        sounds_.insert(name);
        const char* file = AttributeText(node, "file");
        // Unlike images, sounds get no exception for remote names.
        CheckSoundFile(FullPath(XmlType::ToBool(AttributeText(node, "specificpath")) == 1, file ? file : name), place,
                       line);
    } else if (element.name == "STRINGTABLE" && name) {
        strings_.insert(name);
    } else if (element.name == "COMMAND" && !windows.empty()) {
        const DWORD message = XmlType::Instance()->ToMessage(AttributeText(node, "msg"));
        const char* target = AttributeText(node, "name");
        const char* action = AttributeText(node, "action");
        const char* method = AttributeText(node, "method");
        Command command{windows.back().second, "", action ? action : "", method ? method : "", place.file, line,
                        visit.scope->kind == XmlSchemaScopeKind::Control};
        // Only for WM_COMMAND and WM_NOTIFY is name kept for matching against ids later; otherwise
        // it stays empty and is not checked.
        if ((message == WM_COMMAND || message == WM_NOTIFY) && target && *target) command.name = target;
        if (!action) {
            // The window's customwnd stands in for a missing action.
            for (XmlElement up = node; up; up = XmlElement(up.GetNode().parent(), 0)) {
                if (!IsWindowElement(up)) continue;
                const char* custom = AttributeText(up, "customwnd");
                command.action = custom ? custom : "";
                break;
            }
        }
        commands_.push_back(std::move(command));
    }
}

// Checks one value by its schema kind and reports at once. Names of images, sounds and strings are
// the exception: they are queued in references_, since their definitions may come later or in
// another file.
void KelpackLint::CheckAttribute(const Place& place, int line, const XmlSchemaElement& element,
                                 const XmlSchemaAttribute& attribute, const char* value)
{
    const std::string what = std::string(element.name) + " " + std::string(attribute.name);
    const std::string_view text(value);
    // An empty value reads as the absent one.
    if (text.empty()) return;
    auto error = [&](const std::string& message) { Report(KelpackFinding::Error, place.file, line, message); };
    auto unknownName = [&](std::string_view name) {
        std::vector<std::string_view> names = TableNames(attribute.table);
        const std::vector<std::string_view> more = TableNames(attribute.alsoTable);
        names.insert(names.end(), more.begin(), more.end());
        error("unknown name " + Quoted(name) + " in " + what + " (" +
              std::string(XmlSchema::TableTitle(attribute.table)) + ")" + DidYouMean(name, names));
    };
    switch (attribute.kind) {
    case K::Int:
        if (!IsInt(text)) error("malformed number " + Quoted(text) + " in " + what);
        break;
    case K::Bool:
        // Accepts a number, or true or false in any letter case.
        if (!IsInt(text) && !XmlElement::SameLetters(value, "true") && !XmlElement::SameLetters(value, "false")) {
            error("malformed boolean " + Quoted(text) + " in " + what + ": true, false or a number");
        }
        break;
    case K::Color:
        if (!IsColor(text)) {
            std::vector<std::string_view> names(std::begin(kColorNames), std::end(kColorNames));
            std::string list;
            for (const char* name : kColorNames) list += (list.empty() ? "" : ", ") + std::string(name);
            error("malformed colour " + Quoted(text) + " in " + what + ": #RRGGBB or one of " + list +
                  DidYouMean(text, names));
        }
        break;
    case K::Coord: {
        // A coordinate is a number with an optional single '#' after it: "10", "10#" and a bare
        // "#" pass, while "10#5" and "#5" fail.
        const std::string_view number = text.substr(0, text.find('#'));
        const bool marked = number.size() != text.size();
        if ((!number.empty() || !marked) && !IsInt(number)) error("malformed coordinate " + Quoted(text) + " in " + what);
        else if (marked && text.substr(number.size()) != "#") {
            error("malformed coordinate " + Quoted(text) + " in " + what + ": the far-edge mark '#' ends the number");
        }
        break;
    }
    case K::Flags:
        // Each non-empty '|' piece must name an entry of either table, so "A | | B" checks only A
        // and B.
        for (const std::string_view piece : Split(text)) {
            if (!piece.empty() && !InTable(attribute.table, piece) && !InTable(attribute.alsoTable, piece)) {
                unknownName(piece);
            }
        }
        break;
    case K::Constant:
        if (!InTable(attribute.table, Trim(text))) unknownName(Trim(text));
        break;
    case K::Value:
        // Accepts a name from the table, or else a number.
        if (!InTable(attribute.table, Trim(text)) && !IsInt(text)) unknownName(Trim(text));
        break;
    case K::Keyword:
    case K::Words: {
        std::vector<std::string> words;
        // The allowed words come from the schema's '|' list. Keyword takes the whole value as one
        // word, Words splits it at '|', and comparison ignores letter case.
        for (const std::string_view word : Split(attribute.keywords)) words.emplace_back(word);
        const std::vector<std::string_view> pieces =
            attribute.kind == K::Words ? Split(text) : std::vector<std::string_view>{text};
        for (const std::string_view piece : pieces) {
            const bool known = std::any_of(words.begin(), words.end(), [&](const std::string& word) {
                return XmlElement::SameLetters(word.c_str(), std::string(piece).c_str());
            });
            if (!known) {
                error("unknown word " + Quoted(piece) + " in " + what + ": " + std::string(attribute.keywords) +
                      DidYouMean(piece, words));
            }
        }
        break;
    }
    case K::Buffer:
        // A buffer may be "#PARENT", "#SELF" or a colour; anything else is checked later like an
        // image name.
        if (text == "#PARENT" || text == "#SELF" || IsColor(text)) break;
        [[fallthrough]];
    case K::Image:
    case K::Sound:
    case K::StringId:
    case K::Literal:
        references_.push_back({attribute.kind, std::string(text), what, place.file, line});
        break;
    // Free text and file names are not checked here.
    case K::Text:
    case K::File:
        break;
    }
}

void KelpackLint::CheckFile(const Place& place, int line, const XmlElement& element, int depth)
{
    const char* file = AttributeText(element, "file");
    if (!file) return;  // the module says so
    // specificpath counts only when ToBool gives 1, and encrypt whenever it gives anything but 0.
    const bool specific = XmlType::ToBool(AttributeText(element, "specificpath")) == 1;
    const bool encrypt = XmlType::ToBool(AttributeText(element, "encrypt")) != 0;
    const std::string path = FullPath(specific, file);
    std::vector<char> head;
    // Only the first kHeaderSize bytes are read, which is enough to see the signature; a failed
    // read counts as a missing include.
    if (KelpackReadBytes(path.c_str(), head, CKelFileBlowFish::kHeaderSize) == KelpackRead::kFailed) {
        Report(KelpackFinding::Error, place.file, line, "FILE include not found: " + path);
        return;
    }
    const bool enciphered = CKelFileBlowFish::HasSignature(head.data(), head.size());
    // An enciphered file without encrypt is an error, and its path goes into misread_. A plain
    // file with encrypt only gets a warning, since it still loads.
    if (enciphered && !encrypt) {
        Report(KelpackFinding::Error, place.file, line,
               "FILE includes the enciphered " + path + " without encrypt=\"true\"");
        misread_.insert(Lower(path));
    } else if (!enciphered && encrypt) {
        Report(KelpackFinding::Warning, place.file, line,
               "FILE marks the plain file " + path + " encrypt=\"true\" (it loads, but was it meant to be shipped "
               "enciphered?)");
    }
    // The include is walked in either case, read with the declared encrypt flag.
    LoadFile(path, encrypt, depth + 1);
}

// Builds the style the check box or radio button would be created with, and warns when its button
// type bits are not one of that control's kinds. kTypeNames is indexed by those bits: BS_TYPEMASK
// keeps 0 to 15, and there is one name for each.
void KelpackLint::CheckButtonKind(const Place& place, int line, const XmlElement& element)
{
    static constexpr const char* kTypeNames[16] = {
        "BS_PUSHBUTTON", "BS_DEFPUSHBUTTON",   "BS_CHECKBOX", "BS_AUTOCHECKBOX",    "BS_RADIOBUTTON",
        "BS_3STATE",     "BS_AUTO3STATE",      "BS_GROUPBOX", "BS_USERBUTTON",      "BS_AUTORADIOBUTTON",
        "BS_PUSHBOX",    "BS_OWNERDRAW",       "a split button", "a default split button", "a command link",
        "a default command link"};
    const char* type = AttributeText(element, "type");
    const char* style = AttributeText(element, "style");
    if (!type || !style) return;
    const XmlType* types = XmlType::Instance();
    const DWORD control = types->ToCtrlType(type);
    XmlCheckControlProperty check;
    XmlRadioControlProperty radio;
    XmlControlProperty* property = nullptr;
    std::vector<DWORD> kinds;
    const char* kind = nullptr;
    // Only check and radio control types are examined; every other control returns here.
    if (control == types->ToCtrlType("CTRL_TYPE_CHECK")) {
        property = &check;
        kinds = {BS_CHECKBOX, BS_AUTOCHECKBOX, BS_3STATE, BS_AUTO3STATE};
        kind = "a check box: BS_AUTOCHECKBOX is added to the declared type bits unless they are BS_3STATE or "
               "BS_AUTO3STATE";
    } else if (control == types->ToCtrlType("CTRL_TYPE_RADIO")) {
        property = &radio;
        kinds = {BS_RADIOBUTTON, BS_AUTORADIOBUTTON};
        kind = "a radio button: BS_AUTORADIOBUTTON is added to the declared type bits";
    } else {
        return;
    }
    // SetStyle followed by GetCreateStyle applies the property's own style rules, such as the
    // added BS_AUTOCHECKBOX.
    property->SetStyle(types->ToStyle(style));
    const DWORD made = property->GetCreateStyle() & BS_TYPEMASK;
    if (std::find(kinds.begin(), kinds.end(), made) != kinds.end()) return;
    Report(KelpackFinding::Warning, place.file, line,
           "style " + Quoted(style) + " makes " + std::string(Trim(type)) + " a button of type " + std::to_string(made) +
               " (" + kTypeNames[made] + "), not " + kind);
}

void KelpackLint::CheckImageFile(const std::string& path, const XmlElement& element, const Place& place, int line)
{
    if (!FileExists(path)) {
        Report(KelpackFinding::Error, place.file, line, "image file not found: " + path);
        return;
    }
    const std::wstring wide(path.begin(), path.end());
    // count and delay are passed as the element gives them; a false result from FromFile counts as
    // undecodable.
    if (!AnimatedBitmap::FromFile(wide.c_str(), XmlType::ToInt(AttributeText(element, "count")),
                                  XmlType::ToInt(AttributeText(element, "delay")))) {
        Report(KelpackFinding::Error, place.file, line, "image file cannot be decoded: " + path);
    }
}

void KelpackLint::CheckSoundFile(const std::string& path, const Place& place, int line)
{
    // Only the first 12 bytes are read, which is enough for "RIFF", the size and "WAVE", or for
    // "OggS".
    std::vector<char> head;
    if (!FileExists(path) || KelpackReadBytes(path.c_str(), head, 12) == KelpackRead::kFailed) {
        Report(KelpackFinding::Error, place.file, line, "sound file not found: " + path);
        return;
    }
    std::unique_ptr<SoundDecoder> decoder;
    // The header alone picks the decoder; any other file gets none and is reported as undecodable
    // below.
    if (head.size() >= 12 && std::memcmp(head.data(), "RIFF", 4) == 0 && std::memcmp(head.data() + 8, "WAVE", 4) == 0) {
        decoder = std::make_unique<WaveDecoder>();
    } else if (head.size() >= 4 && std::memcmp(head.data(), "OggS", 4) == 0) {
        decoder = std::make_unique<OggDecoder>();
    }
    SoundFormat format;
    // A failed Open that gives a reason reports that reason. Otherwise a missing decoder, or a
    // format that tests false, counts as undecodable.
    if (decoder && !decoder->Open(path.c_str(), format) && !decoder->Refusal().empty()) {
        Report(KelpackFinding::Error, place.file, line,
               "sound file cannot be played: " + path + ": " + decoder->Refusal());
    } else if (!decoder || !format) {
        Report(KelpackFinding::Error, place.file, line,
               "sound file cannot be decoded: " + path + " (WAV PCM, Ogg Vorbis and .psn files play)");
    }
    // Close runs whether or not Open succeeded.
    if (decoder) decoder->Close();
}

void KelpackLint::ResolveReferences()
{
    for (const Reference& reference : references_) {
        // Image and buffer names resolve to an IMAGE, a remote address, or a file that exists
        // under the name as written, relative to the current directory.
        if (reference.kind == K::Image || reference.kind == K::Buffer) {
            if (images_.count(reference.name) || IsRemote(reference.name) || FileExists(reference.name)) continue;
            Report(KelpackFinding::Error, reference.file, reference.line,
                   "image " + Quoted(reference.name) + " in " + reference.what + " names no IMAGE and no file" +
                       DidYouMean(reference.name, images_));
        } else if (reference.kind == K::Sound) {
            if (sounds_.count(reference.name) || FileExists(reference.name)) continue;
            Report(KelpackFinding::Error, reference.file, reference.line,
                   "sound " + Quoted(reference.name) + " in " + reference.what + " names no SOUND and no file" +
                       DidYouMean(reference.name, sounds_));
        } else if (reference.kind == K::Literal) {
            // For Literal text the test is reversed: a known or id-looking string gets a warning,
            // because it is shown as written.
            if (!strings_.count(reference.name) && !LooksLikeId(reference.name)) continue;
            Report(KelpackFinding::Warning, reference.file, reference.line,
                   Quoted(reference.name) + " in " + reference.what +
                       " looks like a string id, but this text is shown as written: no string table is looked up "
                       "for it");
        } else if (!strings_.count(reference.name) && LooksLikeId(reference.name)) {
            // Text is shown as written when it is no id; an id-like one is likely a slip.
            Report(KelpackFinding::Warning, reference.file, reference.line,
                   "string id " + Quoted(reference.name) + " in " + reference.what +
                       " is in no STRINGTABLE and is shown as written" + DidYouMean(reference.name, strings_));
        }
    }
    for (const Command& command : commands_) {
        // ownName is the last part of the owner's qualified name, so "main.ok" gives "ok".
        const size_t dot = command.owner.rfind('.');
        const std::string ownName = dot == std::string::npos ? command.owner : command.owner.substr(dot + 1);
        if (command.inControl && !command.name.empty() && (command.name == ownName || command.name == command.owner)) {
            // A control's notifications go to its parent, which holds the COMMANDs that answer them.
            Report(KelpackFinding::Warning, command.file, command.line,
                   "COMMAND inside " + Quoted(command.owner) + " names that control: it never fires there; move "
                   "it to the window that holds the control" +
                       (dot == std::string::npos ? std::string() : " (" + Quoted(command.owner.substr(0, dot)) + ")") +
                       ", before its first CONTROL");
        } else if (!command.name.empty() && !ids_.count(command.owner + "." + command.name) &&
                   !ids_.count(command.name)) {
            // A name counts when it is an id under the owner, such as "main.ok", or an id on its
            // own.
            Report(KelpackFinding::Warning, command.file, command.line,
                   "COMMAND name " + Quoted(command.name) + " names no control of " + Quoted(command.owner) +
                       " and nothing else that has an id (menu items, link targets): it never fires");
        }
        // An empty action only warns. When elements are known, an unknown action is an error, and
        // the method is checked only for an element that has script methods, with letter case
        // ignored.
        if (command.action.empty()) {
            Report(KelpackFinding::Warning, command.file, command.line,
                   "COMMAND calls no element: it has no action and its window no customwnd");
        } else if (!scriptElements_.empty() &&
                   std::find(scriptElements_.begin(), scriptElements_.end(), Lower(command.action)) ==
                       scriptElements_.end()) {
            Report(KelpackFinding::Error, command.file, command.line,
                   "COMMAND action " + Quoted(command.action) + " names no element of the module or the script" +
                       DidYouMean(Lower(command.action), scriptElements_));
        } else if (const auto known = scriptMethods_.find(Lower(command.action)); known != scriptMethods_.end() &&
                   std::find(known->second.begin(), known->second.end(), Lower(command.method)) ==
                       known->second.end()) {
            Report(KelpackFinding::Error, command.file, command.line,
                   "COMMAND method " + Quoted(command.method) + " is no method of the script's element " +
                       Quoted(command.action) + DidYouMean(Lower(command.method), known->second));
        }
    }
}
