// Image-font text and numbers: the tokenizer of the system code page (run
// under 1252 and 949), the alignment rule, glyph and digit strips drawn and
// read back, the controls that place them, and GDI+ text.
#include "action/KelString.h"
#include "controls/KelDrawText.h"
#include "controls/KelNumberDrawCtrl.h"
#include "controls/KelTextDraw.h"
#include "controls/KelTextDrawCtrl.h"
#include "controls/KelTextDrawString.h"
#include "tests/images/image_test_support.h"
#include "tests/support/CodePage.h"
#include "tests/support/RecordingWindow.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>
#include <vector>

namespace {

const auto* const g_environment = testing::AddGlobalTestEnvironment(new ModuleEnvironmentScope);

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kInk = RGB(200, 0, 0);
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kBack = RGB(0, 0, 180);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// Two Hangul syllables of code page 949, lead bytes both: the glyph strip's
// double-byte characters, so its tests need the 949 run.
const std::string kGa = "\xB0\xA1";
const std::string kGak = "\xB0\xA2";

// The glyph strip: kGa and kGak in full cells (8 wide), then 'A', 'B' and a
// second 'A' in half cells (4 wide), 6 high. Black ink on magenta: each glyph
// has one black column (its stroke), the second 'A' is all black, and kGa
// has a green dot at its top-left corner.
struct StripGlyph {
    int left;
    int width;
    int stroke;  // cell column in black; -1: the whole cell
};
const std::vector<StripGlyph> kStrip = {{0, 8, 2}, {8, 8, 5}, {16, 4, 1}, {20, 4, 2}, {24, 4, -1}};
const std::string kGlyphSet = kGa + kGak + "ABA";
constexpr int kStripWidth = 28;
constexpr int kStripHeight = 6;

CKelPtr<CKelImage> GlyphStrip()
{
    const std::string path = WriteBmp("glyphs.bmp", kStripWidth, kStripHeight, [](int x, int y) {
        if (x == 0 && y == 0) return kGreen;
        for (const StripGlyph& glyph : kStrip) {
            if (x < glyph.left || x >= glyph.left + glyph.width) continue;
            return glyph.stroke < 0 || x - glyph.left == glyph.stroke ? RGB(0, 0, 0) : kKey;
        }
        return kKey;
    });
    return LoadImage(path.c_str(), nullptr, 0, 0, 0, 0, TRUE);
}

// Ten digit cells 5 wide and 10 high, then three columns that are never
// drawn (black, so they would show); digit d has one black pixel at (2, d).
constexpr int kDigitCell = 5;
CKelPtr<CKelImage> DigitStrip()
{
    const std::string path = WriteBmp("digits.bmp", 10 * kDigitCell + 3, 10, [](int x, int y) {
        if (x >= 10 * kDigitCell) return RGB(0, 0, 0);
        return x % kDigitCell == 2 && y == x / kDigitCell ? RGB(0, 0, 0) : kKey;
    });
    return LoadImage(path.c_str(), nullptr, 0, 0, 0, 0, TRUE);
}

// The strip with 4- and 8-pixel cells and a gap of 1.
void SetStrip(CKelTextDraw& engine)
{
    engine.Set(GlyphStrip(), kGlyphSet, 1);
    engine.SetCells(4, 8);
}

CKelColorSet InkColors(COLORREF window)
{
    CKelColorSet colors{};
    colors[UI_COLOR_WINDOW] = window;
    colors[UI_COLOR_TEXT] = kInk;
    colors[UI_COLOR_FACE3D] = kBack;
    return colors;
}

} // namespace

// The glyph strip's tests use double-byte characters, which code page 1252
// has none of.
#define REQUIRE_DOUBLE_BYTE_CODE_PAGE() \
    if (!KoreanCodePage()) GTEST_SKIP() << "needs double-byte characters: the _949 run has them"

TEST(TextDrawString, StepsThroughTheSystemCodePage)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> characters;
    };
    const bool korean = KoreanCodePage();
    using Chars = std::vector<std::string>;
    const std::vector<Case> cases = {
        {"ASCII", "ab", {"a", "b"}},
        {"double-byte between ASCII", "a" + kGa + "b", korean ? Chars{"a", kGa, "b"} : Chars{"a", "\xB0", "\xA1", "b"}},
        {"two double-byte", kGa + kGak, korean ? Chars{kGa, kGak} : Chars{"\xB0", "\xA1", "\xB0", "\xA2"}},
        // 0x80 leads nothing in 949, whatever the high bit says.
        {"high bit without a lead byte", "\x80" "A", {"\x80", "A"}},
        {"a trail byte in the ASCII range", "\x81" "A", korean ? Chars{"\x81" "A"} : Chars{"\x81", "A"}},
        {"a lone lead byte at the end", "A\xB0", {"A", "\xB0"}},
        {"accented Latin", "\xE9\xE9\xE9", korean ? Chars{"\xE9\xE9", "\xE9"} : Chars{"\xE9", "\xE9", "\xE9"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        const CKelTextDrawString text(c.text);
        ASSERT_EQ(text.Count(), static_cast<int>(c.characters.size())) << c.what;
        for (int i = 0; i < text.Count(); ++i) EXPECT_EQ(text.Character(i), c.characters[i]) << c.what << " #" << i;
        EXPECT_EQ(text.Character(-1), "") << c.what;
        EXPECT_EQ(text.Character(text.Count()), "") << c.what;
    }
    const CKelTextDrawString set(kGlyphSet);
    EXPECT_EQ(set.Find("A"), korean ? 2 : 4) << "the first of two";
    EXPECT_EQ(set.Find(kGak), korean ? 1 : -1);
    EXPECT_EQ(set.Find("\xB0"), korean ? -1 : 0) << "a lead byte alone is not the syllable";
}

// Widening for GDI+, menus and list cells: the system code page, whole
// characters only (a lone lead byte at the end draws as nothing, as statics
// and links show it).
TEST(CodePageText, WidensWholeCharactersOfTheSystemCodePage)
{
    const CodePageText text = NonAsciiText();
    const bool korean = KoreanCodePage();
    struct Case {
        const char* what;
        std::string text;
        std::wstring wide;
        std::string drawable;
    };
    const std::vector<Case> cases = {
        {"ASCII", "Ab", L"Ab", "Ab"},
        {"the code page's letters", text.first + "A" + text.second, text.wideFirst + L"A" + text.wideSecond,
         text.first + "A" + text.second},
        {"eight accented letters", std::string(8, '\xE9'), korean ? std::wstring(4, L'\x91EA') : std::wstring(8, L'\xE9'),
         std::string(8, '\xE9')},
        {"a lone lead byte at the end", std::string("A") + kLeadByte, korean ? L"A" : L"A\xB0",
         korean ? "A" : std::string("A") + kLeadByte},
        {"only a lone lead byte", kLeadByte, korean ? L"" : L"\xB0", korean ? "" : kLeadByte},
        {"empty", "", L"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KelWiden(c.text), c.wide) << c.what;
        EXPECT_EQ(KelWholeCharacters(c.text), c.drawable) << c.what;
    }
}

// A GDI-drawn caption (buttons, tickers) and its GDI+ twin: the letters of
// the code page draw, a lone lead byte at the end draws nothing.
TEST(CaptionText, DrawsTheCodePageAndNoHalfCharacter)
{
    const auto draw = [](const std::string& caption, bool gdiPlus) {
        auto dib = std::make_unique<Dib>(60, 20, kPaper);
        const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        const HGDIOBJ old = SelectObject(dib->Dc(), font);
        SetBkMode(dib->Dc(), TRANSPARENT);
        CKelDrawText drawText;
        if (gdiPlus) {
            drawText.SetGdiPlusFont(dib->Dc(), font);
            drawText.EnableGdiPlus(true);
        }
        drawText.DrawAt(dib->Dc(), 0, 0, SIZE{60, 20}, caption, RGB(0, 0, 0));
        SelectObject(dib->Dc(), old);
        return dib->Bytes();
    };
    for (const bool gdiPlus : {false, true}) {
        ExpectCodePageText([&](const std::string& caption) { return draw(caption, gdiPlus); }, gdiPlus ? "GDI+" : "GDI");
    }
}

// The image font of the system code page: under 1252 "\xE9" is a letter of
// its own (a half cell), under 949 it leads a double-byte character.
TEST(TextDraw, CellsFollowTheSystemCodePage)
{
    const CodePageText text = NonAsciiText();
    CKelTextDraw engine;
    engine.Set(GlyphStrip(), text.first + "A", 1);
    engine.SetCells(4, 8);
    EXPECT_EQ(engine.Measure(text.first + "A").cx, KoreanCodePage() ? 9 + 5 : 5 + 5);
}

TEST(TextPlacement, FlagsAndMarginsMoveThePosition)
{
    struct Case {
        const char* what;
        DWORD flags;
        SIZE size;
        POINT expected;
    };
    const RECT client{0, 0, 100, 50};
    const std::vector<Case> cases = {
        {"no flag: the position", 0, {30, 10}, {7, 9}},
        {"left, top", TDA_LEFT | TDA_TOP, {30, 10}, {0, 0}},
        {"right, bottom", TDA_RIGHT | TDA_BOTTOM, {30, 10}, {70, 40}},
        {"centred", TDA_HCENTER | TDA_VCENTER, {30, 10}, {35, 20}},
        {"left margin overrides centring", TDA_HCENTER | TDA_VCENTER | TDA_LEFTMARGIN, {30, 10}, {3, 20}},
        {"left and top margins", TDA_LEFTMARGIN | TDA_TOPMARGIN, {30, 10}, {3, 4}},
        {"right and bottom margins", TDA_RIGHTMARGIN | TDA_BOTTOMMARGIN, {30, 10}, {67, 36}},
        {"right overrides left", TDA_LEFT | TDA_RIGHT, {30, 10}, {70, 9}},
        {"centre truncates", TDA_HCENTER, {31, 10}, {34, 9}},
        {"wider than the client truncates toward zero", TDA_HCENTER, {121, 10}, {-10, 9}},
    };
    for (const Case& c : cases) {
        const CKelTextPlacement placement{{7, 9}, c.flags, {3, 4}};
        const POINT at = placement.Place(client, c.size);
        EXPECT_EQ(at.x, c.expected.x) << c.what;
        EXPECT_EQ(at.y, c.expected.y) << c.what;
    }
}

TEST(TextDraw, MeasuresWhatItDraws)
{
    REQUIRE_DOUBLE_BYTE_CODE_PAGE();
    struct Case {
        const char* what;
        std::string_view text;
        int half;
        int full;
        LONG width;
    };
    const std::string gaA = kGa + "A";
    const std::vector<Case> cases = {
        {"empty", "", 4, 8, 0},
        {"single-byte: half + gap", "AB", 4, 8, 10},
        {"double-byte: full + gap", kGa, 4, 8, 9},
        {"mixed", gaA, 4, 8, 14},
        {"missing: a full cell", "?", 4, 8, 9},
        {"a lone lead byte is one missing character", "A\xB0", 4, 8, 14},
        // full = 28 / 5 glyphs, half = full / 2.
        {"default cells", gaA, 0, 0, 9},
    };
    CKelTextDraw engine;
    SetStrip(engine);
    for (const Case& c : cases) {
        engine.SetCells(c.half, c.full);
        const SIZE size = engine.Measure(c.text);
        EXPECT_EQ(size.cx, c.width) << c.what;
        EXPECT_EQ(size.cy, kStripHeight) << c.what;
    }
    CKelTextDraw empty;
    empty.Set(GlyphStrip(), "", 1);
    EXPECT_EQ(empty.Measure("A").cx, 0) << "no glyph set";
    CKelTextDraw noImage;
    noImage.Set({}, kGlyphSet, 1);
    EXPECT_EQ(noImage.Measure("A").cx, 0) << "no image";
    Dib dib(10, 10);
    EXPECT_FALSE(noImage.Draw(dib.Dc(), 0, 0, "A", kInk, kBack, OPAQUE));
    EXPECT_EQ(dib.Pixel(1, 1), kPaper);
}

// kGak, 'A', a character the strip lacks, 'B', kGa with a gap of 1: cells at
// 0, 9, 14, 23 and 28; the run is 37 wide.
TEST(TextDraw, GlyphsTakeTheInkAndMagentaShowsThrough)
{
    REQUIRE_DOUBLE_BYTE_CODE_PAGE();
    const std::string text = kGak + "A?B" + kGa;
    struct Probe {
        const char* what;
        int x;
        COLORREF transparent;
        COLORREF opaque;
    };
    const std::vector<Probe> probes = {
        {"kGak stroke", 5, kInk, kInk},
        {"kGak magenta", 4, kPaper, kBack},
        {"'A' from its first cell", 10, kInk, kInk},
        {"not from the duplicate", 11, kPaper, kBack},
        {"missing: blank", 14, kPaper, kBack},
        {"missing: blank to its end", 22, kPaper, kBack},
        {"'B' stroke", 25, kInk, kInk},
        {"kGa stroke", 30, kInk, kInk},
        {"kGa magenta", 29, kPaper, kBack},
        {"last pixel of the run", 36, kPaper, kBack},
        {"past the run", 37, kPaper, kPaper},
    };
    CKelTextDraw engine;
    SetStrip(engine);
    ASSERT_EQ(engine.Measure(text).cx, 37);
    for (const int mode : {TRANSPARENT, OPAQUE}) {
        Dib dib(50, kStripHeight, kPaper);
        ASSERT_TRUE(engine.Draw(dib.Dc(), 0, 0, text, kInk, kBack, mode));
        for (const Probe& probe : probes) {
            EXPECT_EQ(dib.Pixel(probe.x, 3), mode == OPAQUE ? probe.opaque : probe.transparent)
                << probe.what << (mode == OPAQUE ? " (opaque)" : "");
        }
        EXPECT_EQ(dib.Pixel(28, 0), kGreen) << "other colours are drawn as they are";
    }
}

TEST(TextDraw, LoneLeadByteReadsNothingPastTheEnd)
{
    REQUIRE_DOUBLE_BYTE_CODE_PAGE();
    // The byte after the view would make kGa of the lead byte.
    const std::string buffer = "A" + kGa;
    const std::string_view text(buffer.data(), 2);
    CKelTextDraw engine;
    SetStrip(engine);
    EXPECT_EQ(engine.Measure(text).cx, 14);
    Dib dib(20, kStripHeight, kPaper);
    ASSERT_TRUE(engine.Draw(dib.Dc(), 0, 0, text, kInk, kBack, TRANSPARENT));
    EXPECT_EQ(dib.Pixel(1, 3), kInk) << "'A'";
    for (int x = 5; x < 20; ++x) EXPECT_EQ(dib.Pixel(x, 3), kPaper) << "a blank cell at " << x;
}

// Only what the DC shows is composed: a line of 200,000 characters starting
// left of it draws its visible cells in place.
TEST(TextDraw, HugeTextDrawsWhatShows)
{
    const std::string text(200000, 'A');
    CKelTextDraw engine;
    SetStrip(engine);
    Dib dib(20, kStripHeight, kPaper);
    ASSERT_TRUE(engine.Draw(dib.Dc(), -5, 0, text, kInk, kBack, TRANSPARENT));
    for (int x = 0; x < 20; ++x) EXPECT_EQ(dib.Pixel(x, 3), x % 5 == 1 ? kInk : kPaper) << x;
}

TEST(NumberDraw, DigitsFromTenCellsAndBlankForOtherBytes)
{
    CKelNumberDraw engine;
    engine.Set(DigitStrip(), 1);
    EXPECT_EQ(engine.Measure("-45").cx, 18) << "three cells and gaps";
    EXPECT_EQ(engine.Measure("-45").cy, 10);
    Dib dib(30, 10, kPaper);
    ASSERT_TRUE(engine.Draw(dib.Dc(), 0, 0, "-45", kInk, kBack, OPAQUE));
    for (int y = 0; y < 10; ++y) EXPECT_EQ(dib.Pixel(2, y), kBack) << "the minus cell is empty, row " << y;
    EXPECT_EQ(dib.Pixel(6 + 2, 4), kInk) << "4";
    EXPECT_EQ(dib.Pixel(6 + 2, 5), kBack);
    EXPECT_EQ(dib.Pixel(12 + 2, 5), kInk) << "5";
    EXPECT_EQ(dib.Pixel(17, 0), kBack) << "the run ends with its gap";
    EXPECT_EQ(dib.Pixel(18, 0), kPaper) << "past the run";

    CKelNumberDraw narrow;
    const std::string path = WriteBmp("narrow_digits.bmp", 9, 10, [](int, int) { return RGB(0, 0, 0); });
    narrow.Set(LoadImage(path.c_str(), nullptr, 0, 0, 0, 0, TRUE), 0);
    EXPECT_EQ(narrow.Measure("1").cx, 0) << "no cell fits";
    EXPECT_FALSE(narrow.Draw(dib.Dc(), 0, 0, "1", kInk, kBack, OPAQUE));
}

TEST(NumberDrawCtrl, ParsesCaptionsWithinThe64BitRange)
{
    struct Case {
        const char* text;
        LONGLONG value;
    };
    const std::vector<Case> cases = {
        {"12", 12},
        {"  -45x", -45},
        {"+7", 7},
        {"", 0},
        {"abc", 0},
        {"9223372036854775807", LLONG_MAX},
        {"9223372036854775808", LLONG_MAX},
        {"123456789012345678901234567890", LLONG_MAX},
        {"-9223372036854775808", LLONG_MIN},
        {"-99999999999999999999", LLONG_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(CKelNumberDrawCtrl::ParseValue(c.text), c.value) << c.text;
}

// Right and bottom aligned, a number ends on the client's right edge however
// many digits it has.
TEST(NumberDrawCtrl, RightAlignedNumbersEndOnTheClientEdge)
{
    constexpr int kWidth = 120;
    constexpr int kHeight = 14;
    RecordingWindow parent;
    CKelNumberDrawCtrl number;
    ASSERT_TRUE(number.CreateBox(WS_CHILD, 0, {0, 0, kWidth, kHeight}, parent.Get(), 1));
    number.SetColors(InkColors(kPaper));
    number.SetStrip(DigitStrip(), 0);
    number.SetAlignment(TDA_RIGHT | TDA_BOTTOM, 0, 0);
    struct Case {
        LONGLONG value;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{7, "7"}, {0, "0"}, {-45, "-45"}, {LLONG_MAX, "9223372036854775807"}}) {
        number.SetValue(c.value);
        EXPECT_EQ(number.GetText(), c.text);
        const int digits = static_cast<int>(std::string_view(c.text).size());
        const POINT at = number.TextOrigin();
        EXPECT_EQ(at.x, kWidth - digits * kDigitCell) << c.text;
        EXPECT_EQ(at.y, kHeight - 10) << c.text;
        Dib dib(kWidth, kHeight, kPaper);
        number.Redraw(dib.Dc());
        const int last = c.text[digits - 1] - '0';
        EXPECT_EQ(dib.Pixel(kWidth - kDigitCell + 2, at.y + last), kInk) << c.text << ": its last digit";
    }
    number.SetValue(-45);
    Dib dib(kWidth, kHeight, kPaper);
    number.Redraw(dib.Dc());
    const int left = kWidth - 3 * kDigitCell;
    for (int y = 0; y < kHeight; ++y) EXPECT_EQ(dib.Pixel(left + 2, y), kPaper) << "no minus glyph, row " << y;
    EXPECT_EQ(dib.Pixel(left + kDigitCell + 2, 4 + 4), kInk) << "then 4";
    EXPECT_EQ(dib.Pixel(left + 2 * kDigitCell + 2, 4 + 5), kInk) << "then 5";
}

TEST(TextDrawCtrl, PlacesItsTextAndDrawsNothingForEmptyText)
{
    REQUIRE_DOUBLE_BYTE_CODE_PAGE();
    RecordingWindow parent;
    CKelTextDrawCtrl text;
    ASSERT_TRUE(text.CreateBox(WS_CHILD, 0, {0, 0, 60, 20}, parent.Get(), 1));
    text.SetColors(InkColors(kPaper));
    text.SetStrip(GlyphStrip(), kGlyphSet, 1);
    text.SetCells(4, 8);
    text.SetBkMode(OPAQUE);
    text.SetAlignment(TDA_HCENTER | TDA_VCENTER, 2, 0);
    Dib dib(60, 20, RGB(1, 1, 1));
    text.Redraw(dib.Dc());
    for (const POINT at : {POINT{0, 0}, POINT{30, 10}, POINT{59, 19}}) {
        EXPECT_EQ(dib.Pixel(at.x, at.y), kPaper) << "empty text, not even the opaque run, at " << at.x;
    }

    text.SetText("AB");  // 10 wide, 6 high
    EXPECT_EQ(text.TextOrigin().x, 25);
    EXPECT_EQ(text.TextOrigin().y, 7);
    text.Redraw(dib.Dc());
    EXPECT_EQ(dib.Pixel(25 + 1, 7 + 3), kInk) << "'A' centred";
    EXPECT_EQ(dib.Pixel(25, 7 + 3), kBack) << "the opaque run";
    text.SetAlignment(TDA_HCENTER | TDA_VCENTER | TDA_LEFTMARGIN, 2, 0);
    EXPECT_EQ(text.TextOrigin().x, 2) << "the margin overrides the centring";
}

TEST(GdiPlusText, DrawsOnlyWithAFont)
{
    Dib dib(120, 30, kPaper);
    Gdiplus::Graphics graphics(dib.Dc());
    const RECT rect{0, 0, 120, 30};
    CKelDrawText text;
    EXPECT_FALSE(text.UsesGdiPlus());
    EXPECT_FALSE(text.DrawString(&graphics, rect, "Hello", kInk, 0));
    EXPECT_FALSE(text.MeasureString(&graphics, "Hello", rect));
    graphics.Flush();
    EXPECT_EQ(dib.Pixel(5, 10), kPaper);

    const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    text.SetGdiPlusFont(dib.Dc(), font);
    EXPECT_FALSE(text.UsesGdiPlus()) << "not until enabled";
    text.EnableGdiPlus(true);
    ASSERT_TRUE(text.UsesGdiPlus());
    const auto size = text.MeasureString(&graphics, "Hello", rect);
    ASSERT_TRUE(size);
    EXPECT_GT(size->cx, 0);
    EXPECT_GT(size->cy, 0);

    // Where the ink lands: near, centred and far alignment move it right.
    const auto firstInk = [&](UINT flags) {
        dib.Fill(kPaper);
        EXPECT_TRUE(text.DrawString(&graphics, rect, "Hello", kInk, flags));
        graphics.Flush();
        for (int x = 0; x < dib.Width(); ++x) {
            for (int y = 0; y < dib.Height(); ++y) {
                if (dib.Pixel(x, y) == kInk) return x;
            }
        }
        return -1;
    };
    const int left = firstInk(0);
    const int centre = firstInk(DT_CENTER);
    const int right = firstInk(DT_RIGHT);
    EXPECT_GE(left, 0) << "drawn in the colour";
    EXPECT_LT(left, centre);
    EXPECT_LT(centre, right);

    const CKelDrawText copy = text;
    EXPECT_TRUE(copy.UsesGdiPlus()) << "copies share the font";
}
