// Text drawing side by side into one off-screen DIB: a 64-character line and
// a 19-digit number from image fonts against TextOutA of the same text, and
// GDI+ DrawString against DrawTextA and against GdipDrawString called
// directly with the same font, text, colour and format (font, brush, format
// and wide text made once, as a program drawing one caption keeps them).
// Each round times both, in alternating
// order, so a busy machine slows both alike; medians of the rounds,
// microseconds per draw, and the median of the rounds' ratios.
#include "action/KelGdiHandle.h"
#include "bench/KelBenchClock.h"
#include "controls/KelDrawText.h"
#include "controls/KelNumberDraw.h"
#include "controls/KelTextDraw.h"
#include "services/KelDraw.h"
#include "services/KelImage.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 15;
constexpr int kDraws = 400;
constexpr int kHalf = 8;
constexpr int kFull = 16;
constexpr int kHeight = 16;
constexpr int kDoubles = 64;

// A 32-bit top-down DIB section of pixel(x, y).
HBITMAP MakeBitmap(int width, int height, const std::function<uint32_t(int, int)>& pixel)
{
    const BITMAPINFO info = TopDownDibInfo(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* pixels = static_cast<uint32_t*>(bits);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) pixels[y * width + x] = pixel(x, y);
    }
    return bitmap;
}

// Glyph strokes: black on magenta in a pattern that differs from cell to cell.
uint32_t Glyph(int x, int y) { return ((x * 7 + y * 3) % 5 == 0) ? 0x000000u : 0xFF00FFu; }

// Microseconds per draw of ours and theirs over kRuns rounds of kDraws calls
// each, the two taking turns at going first.
void Compare(const char* what, const std::function<void()>& ours, const char* against,
             const std::function<void()>& theirs)
{
    std::vector<double> oursTimes, theirsTimes, ratios;
    for (int round = 0; round < kRuns; ++round) {
        double a = 0;
        double b = 0;
        if (round % 2 == 0) {
            a = KelBenchMicrosPerCall(1, kDraws, ours);
            b = KelBenchMicrosPerCall(1, kDraws, theirs);
        } else {
            b = KelBenchMicrosPerCall(1, kDraws, theirs);
            a = KelBenchMicrosPerCall(1, kDraws, ours);
        }
        oursTimes.push_back(a);
        theirsTimes.push_back(b);
        ratios.push_back(a / b);
    }
    std::printf("%-38s %8.2f us   %-14s %8.2f us   ratio %.2f\n", what, KelBenchMedian(oursTimes), against,
                KelBenchMedian(theirsTimes), KelBenchMedian(ratios));
}

} // namespace

int main()
{
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    {
        // The glyph set: kDoubles Hangul syllables of code page 949, then ASCII.
        std::string glyphs;
        for (int i = 0; i < kDoubles; ++i) {
            glyphs += static_cast<char>(0xB0 + i / 94);
            glyphs += static_cast<char>(0xA1 + i % 94);
        }
        for (char c = ' '; c <= '~'; ++c) glyphs += c;
        const int stripWidth = kDoubles * kFull + ('~' - ' ' + 1) * kHalf;
        CKelGdiHandle<HBITMAP> strip(MakeBitmap(stripWidth, kHeight, Glyph));
        CKelGdiHandle<HBITMAP> digits(MakeBitmap(10 * kHalf, kHeight, Glyph));

        CKelTextDraw text;
        text.Set(LoadImageFromBitmap(strip.Get(), TRUE), glyphs, 0);
        text.SetCells(kHalf, kFull);
        CKelNumberDraw number;
        number.Set(LoadImageFromBitmap(digits.Get(), TRUE), 0);

        CKelGdiHandle<HBITMAP> target(MakeBitmap(1024, 64, [](int, int) { return 0x336699u; }));
        const HDC dc = CreateCompatibleDC(nullptr);
        const HGDIOBJ old = SelectObject(dc, target.Get());
        const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        const HGDIOBJ oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);

        const std::string line = "The quick brown fox jumps over the lazy dog; 0123456789 ABCDEFGH";
        const std::string digitText = "1234567890123456789";
        const auto textOut = [&](const std::string& s) {
            return [&dc, &s] { TextOutA(dc, 0, 0, s.c_str(), static_cast<int>(s.size())); };
        };
        std::printf("%zu-character line, %zu-digit number, %d draws x %d alternating rounds (medians; goal: "
                    "image font <= 2x TextOutA)\n",
                    line.size(), digitText.size(), kDraws, kRuns);
        Compare("image font, 64-character line",
                [&] { text.Draw(dc, 0, 0, line, RGB(255, 255, 255), 0, TRANSPARENT); }, "TextOutA", textOut(line));
        Compare("image font, 64-character line, opaque",
                [&] { text.Draw(dc, 0, 0, line, RGB(255, 255, 255), 0, OPAQUE); }, "TextOutA", textOut(line));
        Compare("image digits, 19-digit number",
                [&] { number.Draw(dc, 0, 20, digitText, RGB(255, 255, 255), 0, TRANSPARENT); }, "TextOutA",
                textOut(digitText));

        const std::string caption = "GDI+ text of 21 chars";
        CKelDrawText drawText;
        drawText.SetGdiPlusFont(dc, font);
        drawText.EnableGdiPlus(true);
        Gdiplus::Graphics graphics(dc);
        RECT rect{0, 0, 300, 30};
        Compare("GDI+ DrawString, 21 characters",
                [&] { drawText.DrawString(&graphics, rect, caption, RGB(255, 255, 255), 0); }, "DrawTextA",
                [&] { DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &rect, DT_LEFT); });
        // The flat calls a program makes itself, their objects made once.
        using namespace Gdiplus::DllExports;
        LOGFONTA logFont{};
        GetObjectA(font, sizeof logFont, &logFont);
        Gdiplus::GpGraphics* flatGraphics = nullptr;
        Gdiplus::GpFont* flatFont = nullptr;
        Gdiplus::GpSolidFill* brush = nullptr;
        Gdiplus::GpStringFormat* format = nullptr;
        GdipCreateFromHDC(dc, &flatGraphics);
        GdipSetTextRenderingHint(flatGraphics, Gdiplus::TextRenderingHintAntiAlias);
        GdipCreateFontFromLogfontA(dc, &logFont, &flatFont);
        GdipCreateSolidFill(0xFFFFFFFF, &brush);
        GdipCreateStringFormat(0, LANG_NEUTRAL, &format);
        const std::wstring wide(caption.begin(), caption.end());
        const Gdiplus::RectF box(0, 0, 300, 30);
        Compare("GDI+ DrawString, 21 characters",
                [&] { drawText.DrawString(&graphics, rect, caption, RGB(255, 255, 255), 0); }, "GdipDrawString",
                [&] {
                    GdipDrawString(flatGraphics, wide.c_str(), static_cast<INT>(wide.size()), flatFont, &box, format,
                                   brush);
                });
        GdipDeleteStringFormat(format);
        GdipDeleteBrush(brush);
        GdipDeleteFont(flatFont);
        GdipDeleteGraphics(flatGraphics);
        SelectObject(dc, oldFont);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
