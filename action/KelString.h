#pragma once
#include <string>
#include <string_view>

// Lower-casing of element, method, argument and configuration names with the
// ANSI code page's rules (ASCII fast path; other bytes go through the system).
std::string KelLower(std::string_view text);
void KelLowerInPlace(std::string& text);

// Text is bytes of the system's ANSI code page. A character is one byte, or a
// lead byte and the byte after it; a lead byte left alone at the end is half a
// character, which no control draws and no conversion keeps.
size_t KelCharLength(std::string_view text, size_t at);
// The text without a lone lead byte at its end.
std::string_view KelWholeCharacters(std::string_view text);
// The whole characters of the text in UTF-16.
std::wstring KelWiden(std::string_view text);
