/*
 * Lower-cases names with an ASCII fast path that hands non-ASCII text to the system, and measures
 * ANSI double-byte characters so text is never cut or converted mid-character.
 */
#include "action/KelString.h"

#include <windows.h>

namespace {

void LowerBytes(char* text, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        const unsigned char u = static_cast<unsigned char>(text[i]);
        // At the first non-ASCII byte the whole buffer, including bytes already folded here, goes
        // to CharLowerBuffA and the loop stops.
        if (u >= 0x80) {
            CharLowerBuffA(text, static_cast<DWORD>(size));
            return;
        }
        if (u >= 'A' && u <= 'Z') text[i] = static_cast<char>(u + ('a' - 'A'));
    }
}

} // namespace

void KelLowerInPlace(std::string& text)
{
    LowerBytes(text.data(), text.size());
}

CKelLowerName::CKelLowerName(std::string_view text)
{
    // Names of up to 64 bytes are folded in the inline buffer; longer ones get a heap string from
    // KelLower.
    if (text.size() <= sizeof short_) {
        size_ = text.size();
        text.copy(short_, size_);
        LowerBytes(short_, size_);
    } else {
        long_ = KelLower(text);
    }
}

std::string KelLower(std::string_view text)
{
    std::string lowered(text);
    KelLowerInPlace(lowered);
    return lowered;
}

size_t KelCharLength(std::string_view text, size_t at)
{
    // A lead byte counts as two bytes only when a byte follows it; at the end it counts as one.
    return at + 1 < text.size() && IsDBCSLeadByte(static_cast<BYTE>(text[at])) ? 2 : 1;
}

std::string_view KelWholeCharacters(std::string_view text)
{
    size_t at = 0;
    while (at + 1 < text.size()) at += KelCharLength(text, at);
    // at is the start of the last character when it is one byte.
    if (at + 1 == text.size() && IsDBCSLeadByte(static_cast<BYTE>(text[at]))) return text.substr(0, at);
    return text;
}

std::wstring KelWiden(std::string_view text)
{
    text = KelWholeCharacters(text);
    if (text.empty()) return {};
    // A character takes at least one byte: the byte count is room enough.
    const int size = static_cast<int>(text.size());
    std::wstring wide(text.size(), L'\0');
    const int made = MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), size);
    // A failed conversion returns 0, which leaves the result empty.
    wide.resize(static_cast<size_t>(made > 0 ? made : 0));
    return wide;
}
