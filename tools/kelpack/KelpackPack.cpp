// kelpack pack / unpack: a whole resource folder enciphered for shipping, and
// back. The XML files (".xml") are what the module reads through the
// enciphered-file reader, so they are enciphered and every FILE include of an
// XML file says encrypt="true"; everything else (images, sounds) is copied.
// Includes are edited in the text itself, so lines, comments and layout stay
// as written and unpack gives back the files pack was given. Pack leaves out
// what --exclude and the folder's ignore file name.
#include "action/KelFolderWalk.h"
#include "tools/kelpack/Kelpack.h"
#include "tools/kelpack/KelpackExclude.h"
#include "xml/KelFileBlowFish.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>
#include <pugixml.hpp>

namespace {

bool SameLetters(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsXmlName(std::string_view name)
{
    return name.size() >= 4 && SameLetters(name.substr(name.size() - 4), ".xml");
}

// Creates every missing folder on the way to the file at path.
void MakeParents(const std::string& path)
{
    for (size_t slash = path.find_first_of("/\\", 1); slash != std::string::npos;
         slash = path.find_first_of("/\\", slash + 1)) {
        CreateDirectoryA(path.substr(0, slash).c_str(), nullptr);
    }
}

// One attribute of a start tag: from the blank before its name to the end of
// its quoted value, and where the value's text lies.
struct AttributeSpan {
    size_t begin = std::string::npos, end = 0, valueBegin = 0, valueEnd = 0;
};

// Finds attribute name in the start tag whose element name begins at nameAt;
// lastEnd receives the position right after the tag's last attribute.
AttributeSpan FindAttribute(const std::string& text, size_t nameAt, std::string_view name, size_t& lastEnd)
{
    size_t i = nameAt;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '>' && text[i] != '/')
        ++i;
    AttributeSpan span;
    while (i < text.size()) {
        const size_t blank = i;
        lastEnd = i;
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size() || text[i] == '>' || text[i] == '/') break;
        const size_t nameBegin = i;
        while (i < text.size() && text[i] != '=' && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        const std::string_view attribute(text.data() + nameBegin, i - nameBegin);
        while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '=')) ++i;
        if (i >= text.size()) break;
        const char quote = text[i];
        const size_t close = text.find(quote, i + 1);
        if (close == std::string::npos) break;
        if (attribute == name) span = {blank, close + 1, i + 1, close};
        i = close + 1;
    }
    return span;
}

// The FILE includes of a configuration file: encrypt="true" on those of XML
// files (pack), or no encrypt attribute that says true (unpack). Edits the
// text in place; false when it is not well-formed XML.
bool EditIncludes(std::string& text, bool pack)
{
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8)) return false;
    struct Edit {
        size_t at, erase;
        std::string insert;
    };
    std::vector<Edit> edits;
    for (const pugi::xml_node include : document.document_element().children()) {
        if (include.type() != pugi::node_element || !SameLetters(include.name(), "FILE")) continue;
        size_t lastEnd = 0;
        const AttributeSpan span = FindAttribute(text, static_cast<size_t>(include.offset_debug()), "encrypt", lastEnd);
        const bool xml = IsXmlName(include.attribute("file").value());
        if (pack && xml) {
            if (span.begin == std::string::npos) {
                edits.push_back({lastEnd, 0, " encrypt=\"true\""});
            } else {
                edits.push_back({span.valueBegin, span.valueEnd - span.valueBegin, "true"});
            }
        } else if (!pack && span.begin != std::string::npos &&
                   SameLetters(include.attribute("encrypt").value(), "true")) {
            edits.push_back({span.begin, span.end - span.begin, ""});
        }
    }
    // Back to front, so earlier positions stay valid.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at > b.at; });
    for (const Edit& edit : edits) text.replace(edit.at, edit.erase, edit.insert);
    return true;
}

int Convert(const char* command, int argc, char** argv, bool pack)
{
    std::vector<const char*> positional;
    KelpackExclusions exclusions;
    for (int i = 0; i < argc; ++i) {
        if (pack && std::strcmp(argv[i], "--exclude") == 0 && i + 1 < argc) {
            exclusions.Add(argv[++i]);
        } else if (argv[i][0] != '-' || argv[i][1] == '\0') {
            positional.push_back(argv[i]);
        } else {
            return kKelpackUsage;
        }
    }
    if (positional.size() != 2) return kKelpackUsage;
    const std::string source = positional[0], target = positional[1];
    const DWORD attributes = GetFileAttributesA(source.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        std::fprintf(stderr, "kelpack %s: '%s' is not a folder\n", command, source.c_str());
        return kKelpackFailed;
    }
    std::vector<KelFolderFile> files = KelListFolder(source);
    size_t leftOut = 0;
    if (pack) {
        exclusions.Add(KelpackExclusions::kIgnoreFile);
        exclusions.AddIgnoreFile(source + "/" + KelpackExclusions::kIgnoreFile);
        const auto kept = std::remove_if(files.begin(), files.end(), [&](const KelFolderFile& file) {
            return exclusions.Excludes(file.relative);
        });
        leftOut = static_cast<size_t>(files.end() - kept);
        files.erase(kept, files.end());
    }
    // Before anything is written: such a name opens a device (reading may
    // never end, writing loses the file).
    for (const KelFolderFile& file : files) {
        if (KelpackNamesDevice(file.relative)) {
            std::fprintf(stderr, "kelpack %s: '%s' is a Windows device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9): "
                                 "rename the file\n",
                         command, (source + "/" + file.relative).c_str());
            return kKelpackFailed;
        }
    }
    unsigned converted = 0;
    for (const KelFolderFile& file : files) {
        const std::string from = source + "/" + file.relative, to = target + "/" + file.relative;
        MakeParents(to);
        if (!IsXmlName(file.relative)) {
            if (!KelpackCopyFile(command, from.c_str(), to.c_str(), file.size)) return kKelpackFailed;
            continue;
        }
        std::vector<char> bytes;
        if (!KelpackReadPlain(command, from.c_str(), bytes)) return kKelpackFailed;
        std::string text(bytes.begin(), bytes.end());
        if (!EditIncludes(text, pack)) {
            std::fprintf(stderr, "kelpack %s: '%s' is not well-formed XML (run kelpack check)\n", command,
                         from.c_str());
            return kKelpackFailed;
        }
        const bool written = pack ? KelpackWriteEnciphered(command, to.c_str(), text.data(), text.size())
                                  : KelpackWriteFile(to.c_str(), text.data(), text.size());
        if (!written) return kKelpackFailed;
        ++converted;
    }
    std::printf("%s: %u files, %u of them XML %s", target.c_str(), static_cast<unsigned>(files.size()), converted,
                pack ? "enciphered" : "deciphered");
    if (leftOut) std::printf(", %u left out", static_cast<unsigned>(leftOut));
    std::printf("\n");
    return kKelpackOk;
}

} // namespace

int KelpackPack(int argc, char** argv)
{
    return Convert("pack", argc, argv, true);
}

int KelpackUnpack(int argc, char** argv)
{
    return Convert("unpack", argc, argv, false);
}
