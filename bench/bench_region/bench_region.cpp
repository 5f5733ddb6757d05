// RegionFromBitmap of a 1024 x 768 skin whose edge is ragged: magenta outside
// a shape whose left and right borders change every row, with a few holes.
#include "action/KelGdiHandle.h"
#include "bench/KelBenchClock.h"
#include "services/KelDraw.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kRuns = 15;
constexpr uint32_t kMagenta = 0xFF00FF;

HBITMAP MakeSkin()
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    // A negative height makes the DIB top-down, so row y starts at pixels[y * kWidth].
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* pixels = static_cast<uint32_t*>(bits);
    for (int y = 0; y < kHeight; ++y) {
        // Each row gets its own borders: left lies in 10..50 and right in 962..1014; for y = 1,
        // 7919 % 41 = 6 gives left 16, and 104729 % 53 = 1 gives right 1013.
        const int left = 10 + (y * 7919) % 41;
        const int right = kWidth - 10 - (y * 104729) % 53;
        for (int x = 0; x < kWidth; ++x) {
            // Holes fall in 16-pixel cells whose diagonal index is a multiple of 9, covering the
            // first three columns of each such cell, e.g. x 0..2 for y 0..15.
            const bool hole = (x / 16 + y / 16) % 9 == 0 && (x % 16) < 3;
            // Inside colours run from 0x336699 to 0x336798, so none can match the magenta key.
            pixels[y * kWidth + x] = (x < left || x >= right || hole) ? kMagenta : 0x336699u + (x & 0xFF);
        }
    }
    return bitmap;
}

} // namespace

int main()
{
    CKelGdiHandle<HBITMAP> skin(MakeSkin());
    std::vector<double> times;
    DWORD rects = 0;
    for (int run = 0; run < kRuns; ++run) {
        const double start = KelBenchSeconds();
        // Magenta has equal red and blue, so RGB(255, 0, 255) matches kMagenta in the DIB's
        // blue-green-red order.
        CKelGdiHandle<HRGN> region(RegionFromBitmap(skin.Get(), RGB(255, 0, 255)));
        times.push_back(1000.0 * (KelBenchSeconds() - start));
        // A null buffer makes GetRegionData return the byte size the region data needs; only the
        // last run's size is printed.
        rects = GetRegionData(region.Get(), 0, nullptr);
    }
    // Sorting puts the best time first and the median at index 7 of the 15 runs.
    std::sort(times.begin(), times.end());
    std::printf("RegionFromBitmap %dx%d ragged skin: median %.2f ms, best %.2f ms over %d runs (region data %lu bytes)\n",
                kWidth, kHeight, times[times.size() / 2], times.front(), kRuns, static_cast<unsigned long>(rects));
    return 0;
}
