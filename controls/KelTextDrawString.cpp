/*
 * Splits an ANSI text into characters once, using KelCharLength, and records each character's byte
 * offset. Character(i) is then a lookup plus a length check, and Find is a linear scan over those
 * characters.
 */
#include "controls/KelTextDrawString.h"

#include "action/KelString.h"

#include <utility>

CKelTextDrawString::CKelTextDrawString(std::string text) : text_(std::move(text))
{
    // Each step moves on by the current character's length, 1 or 2 bytes.
    for (size_t at = 0; at < text_.size(); at += CharLength(text_, at)) starts_.push_back(static_cast<unsigned>(at));
}

size_t CKelTextDrawString::CharLength(std::string_view text, size_t at)
{
    return KelCharLength(text, at);
}

std::string_view CKelTextDrawString::Character(int i) const
{
    if (i < 0 || i >= Count()) return {};
    const size_t at = starts_[static_cast<size_t>(i)];
    // The length is worked out again from the start offset rather than stored.
    return std::string_view(text_).substr(at, CharLength(text_, at));
}

int CKelTextDrawString::Find(std::string_view character) const
{
    for (int i = 0; i < Count(); ++i) {
        // The scan runs in order, so the first equal character wins.
        if (Character(i) == character) return i;
    }
    return -1;
}
