// Text drawing side by side into one off-screen DIB: a 64-character line and
// a 19-digit number from image fonts against TextOutA of the same text, and
// GDI+ DrawString against DrawTextA. Medians of several runs, microseconds
// per draw.
#include "action/KelGdiHandle.h"
#include "bench/KelBenchClock.h"
#include "controls/KelDrawText.h"
#include "controls/KelNumberDraw.h"
#include "controls/KelTextDraw.h"
#include "services/KelImage.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 9;
constexpr int kDraws = 400;
constexpr int kHalf = 8;
constexpr int kFull = 16;
constexpr int kHeight = 16;
constexpr int kDoubles = 64;

// A 32-bit top-down DIB section of pixel(x, y).
HBITMAP MakeBitmap(int width, int height, const std::function<uint32_t(int, int)>& pixel)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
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

// Microseconds per call of draw, median of kRuns runs of kDraws calls.
double Median(const std::function<void()>& draw)
{
    return KelBenchMicrosPerCall(kRuns, kDraws, draw);
}

void Report(const char* what, double ours, const char* against, double theirs)
{
    std::printf("%-34s %8.2f us   %-10s %8.2f us   ratio %.2f\n", what, ours, against, theirs, ours / theirs);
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
        std::printf("%zu-character line, %zu-digit number, %d draws x %d runs (median)\n", line.size(),
                    digitText.size(), kDraws, kRuns);
        Report("image font, 64-character line",
               Median([&] { text.Draw(dc, 0, 0, line, RGB(255, 255, 255), 0, TRANSPARENT); }), "TextOutA",
               Median(textOut(line)));
        Report("image font, 64-character line, opaque",
               Median([&] { text.Draw(dc, 0, 0, line, RGB(255, 255, 255), 0, OPAQUE); }), "TextOutA",
               Median(textOut(line)));
        Report("image digits, 19-digit number",
               Median([&] { number.Draw(dc, 0, 20, digitText, RGB(255, 255, 255), 0, TRANSPARENT); }), "TextOutA",
               Median(textOut(digitText)));

        const std::string caption = "GDI+ text of 21 chars";
        CKelDrawText drawText;
        drawText.SetGdiPlusFont(dc, font);
        drawText.EnableGdiPlus(true);
        Gdiplus::Graphics graphics(dc);
        RECT rect{0, 0, 300, 30};
        Report("GDI+ DrawString, 21 characters",
               Median([&] { drawText.DrawString(&graphics, rect, caption, RGB(255, 255, 255), 0); }), "DrawTextA",
               Median([&] { DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &rect, DT_LEFT); }));
        SelectObject(dc, oldFont);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
