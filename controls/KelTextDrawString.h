#pragma once
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

// A text of the system's ANSI code page cut into characters: one byte, or a
// lead byte and its trail byte (KelCharLength). A lead byte left alone at the
// end counts as a character of its own.
class CKelTextDrawString {
public:
    CKelTextDrawString() = default;
    explicit CKelTextDrawString(std::string text);

    const std::string& Text() const { return text_; }
    int Count() const { return static_cast<int>(starts_.size()); }
    // The i-th character; empty when i is outside 0..Count()-1.
    std::string_view Character(int i) const;
    // Index of the first character equal to character, or -1.
    int Find(std::string_view character) const;

    // Bytes of the character that starts at text[at]: 2 for a lead byte with
    // a trail byte after it, else 1 (a lead byte at the end stands alone).
    static size_t CharLength(std::string_view text, size_t at);
    static bool IsDoubleByte(std::string_view character) { return character.size() == 2; }

private:
    std::string text_;
    std::vector<unsigned> starts_;  // byte offset of each character
};
