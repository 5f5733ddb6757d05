#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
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

// The one text rule, seen through what a control shows of a text (pixels,
// most often): two letters of the code page show differently (no boxes, no
// question marks), and "A" with a lone lead byte after it shows as "A" under
// 949 (half a character is left out) but not under 1252 (a letter).
inline void ExpectCodePageText(const std::function<std::string(const std::string&)>& shown,
                               const std::string& context)
{
    const CodePageText text = NonAsciiText();
    EXPECT_NE(shown(text.first), shown(text.second)) << context << ": different letters show differently";
    const std::string lone = std::string("A") + kLeadByte;
    if (KoreanCodePage()) {
        EXPECT_EQ(shown(lone), shown("A")) << context << ": the lone lead byte shows nothing";
    } else {
        EXPECT_NE(shown(lone), shown("A")) << context << ": the degree sign shows";
    }
}

// The same rule in measured widths: a lone lead byte takes no room under 949;
// under 1252 "\xE9" is e-acute, so eight of them are as wide as eight e.
inline void ExpectCodePageWidths(const std::function<int(const std::string&)>& width, const std::string& context)
{
    const std::string lone = std::string("A") + kLeadByte;
    if (KoreanCodePage()) {
        EXPECT_EQ(width(lone), width("A")) << context << ": the lone lead byte takes no room";
    } else {
        EXPECT_GT(width(lone), width("A")) << context << ": the degree sign";
        EXPECT_EQ(width(std::string(8, '\xE9')), width("eeeeeeee")) << context << ": eight e-acute";
    }
}
