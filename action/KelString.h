#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Lower-casing of element, method, argument and configuration names with the
// ANSI code page's rules (ASCII fast path; other bytes go through the system).
std::string KelLower(std::string_view text);
void KelLowerInPlace(std::string& text);

// A name lower-cased for one lookup. Element and method names are looked up
// on every script call: a short one is folded on the stack, not the heap.
class CKelLowerName {
public:
    explicit CKelLowerName(std::string_view text);
    CKelLowerName(const CKelLowerName&) = delete;
    CKelLowerName& operator=(const CKelLowerName&) = delete;

    std::string_view View() const { return long_.empty() ? std::string_view(short_, size_) : long_; }
    operator std::string_view() const { return View(); }

private:
    char short_[64];
    size_t size_ = 0;
    std::string long_;
};

// Whether two names are the same bytes. Names are short: compared inline, a
// call into the C library costs more than the bytes (the Windows layer we
// test on does not inline it either).
inline bool KelSameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

// Lets a table keyed by std::string be searched with a std::string_view.
struct KelNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// Text is bytes of the system's ANSI code page. A character is one byte, or a
// lead byte and the byte after it; a lead byte left alone at the end is half a
// character, which no control draws and no conversion keeps.
size_t KelCharLength(std::string_view text, size_t at);
// The text without a lone lead byte at its end.
std::string_view KelWholeCharacters(std::string_view text);
// The whole characters of the text in UTF-16.
std::wstring KelWiden(std::string_view text);
