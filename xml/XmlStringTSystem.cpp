#include "xml/XmlStringTSystem.h"

#include <windows.h>

#include <cstring>

namespace {

// Replaces every backslash + from pair with to. Double-byte characters are
// stepped over whole: a trail byte may equal the backslash in some code pages.
void ExpandEscape(std::string& text, char from, char to)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < text.size()) {
            out += c;
            out += text[++i];
        } else if (c == '\\' && i + 1 < text.size() && text[i + 1] == from) {
            out += to;
            ++i;
        } else {
            out += c;
        }
    }
    text.swap(out);
}

} // namespace

std::string_view XmlStringTSystem::Keep(const char* text)
{
    const std::size_t size = std::strlen(text);
    char* copy = static_cast<char*>(arena_.allocate(size + 1, 1));
    std::memcpy(copy, text, size + 1);
    return {copy, size};
}

int XmlStringTSystem::AddString(const char* id, const char* text)
{
    if (!id || !text) return 0;
    auto it = strings_.find(id);
    if (it != strings_.end()) {
        it->second = Keep(text);
    } else {
        strings_.emplace(Keep(id), Keep(text));
    }
    return 1;
}

std::string XmlStringTSystem::FindString(const char* id) const
{
    if (!id) return {};
    auto it = strings_.find(id);
    std::string text(it == strings_.end() ? std::string_view(id) : it->second);
    if (text.find('\\') != std::string::npos) {
        ExpandEscape(text, 'r', '\r');
        ExpandEscape(text, 'n', '\n');
    }
    return text;
}
