/*
 * Stores texts by id in a name table. On lookup it expands the two-character escapes backslash-r
 * and backslash-n in the stored text, or in the id itself when nothing is stored.
 */
#include "xml/XmlStringTSystem.h"

#include <windows.h>


namespace {

// Replaces every backslash + from pair with to. Double-byte characters are
// stepped over whole: a trail byte may equal the backslash in some code pages.
void ExpandEscape(std::string& text, char from, char to)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A lead byte with a byte after it is copied together with that byte as a pair; a lead
        // byte at the very end is copied alone.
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
    // Example: backslash, 'n', 'x' with from 'n' becomes newline, 'x'. A backslash at the very end
    // stays as it is.
    text.swap(out);
}

} // namespace

int XmlStringTSystem::AddString(const char* id, const char* text)
{
    if (!id || !text) return 0;
    return AddString(strings_.MakeKey(id), text);
}

int XmlStringTSystem::AddString(const Key& id, const char* text)
{
    if (!text) return 0;
    // The text is copied into the table's arena, and the slot for id, new or existing, is pointed
    // at the copy, so a later AddString of the same id replaces the text.
    const std::string_view kept = strings_.Keep(text);
    *strings_.Emplace(id).first = kept;
    return 1;
}

std::string XmlStringTSystem::FindString(const char* id) const
{
    if (!id) return {};
    const std::string_view* found = strings_.Find(id);
    std::string text(found ? *found : std::string_view(id));
    // Only texts holding a backslash pay for the two passes. The 'r' escape is expanded first, and
    // each pass runs over the whole text.
    if (text.find('\\') != std::string::npos) {
        ExpandEscape(text, 'r', '\r');
        ExpandEscape(text, 'n', '\n');
    }
    return text;
}
