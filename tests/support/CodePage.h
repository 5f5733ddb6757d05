#pragma once
#include <windows.h>

#include <string>

// Text tests run twice: under code page 1252 and again under 949 (ctest sets
// KEL_CODEPAGE for the "_949" run; see scripts/wine-env.sh). These give the
// running code page's expectations.
inline bool KoreanCodePage()
{
    return GetACP() == 949;
}

// Two characters of the running code page that need more than ASCII: two
// Hangul syllables under 949, two accented Latin letters under 1252.
struct CodePageText {
    std::string first;
    std::string second;
    std::wstring wideFirst;
    std::wstring wideSecond;
};

inline CodePageText NonAsciiText()
{
    if (KoreanCodePage()) return {"\xB0\xA1", "\xC7\xD1", L"\xAC00", L"\xD55C"};
    return {"\xE9", "\xC5", L"\xE9", L"\xC5"};
}

// A byte that leads a double-byte character under 949 and is a letter of its
// own under 1252 ("\xB0": the degree sign).
constexpr char kLeadByte[] = "\xB0";
