// Loading an image file as an image is loaded for drawing (the decode and the
// first frame made ready to draw), and drawing that frame at its natural size
// into a 32-bit DIB section, per file, the median of runs.
// usage: bench_images.exe
#include "bench/KelBenchClock.h"
#include "services/AnimatedBitmap.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 9;

// The first word of each line of fixtures.txt names a file in the fixtures folder, and the rest of
// the line is skipped; three large images from a second folder follow.
std::vector<std::string> Files()
{
    std::vector<std::string> files;
    std::ifstream list(std::string(KEL_IMAGE_FIXTURES) + "/fixtures.txt");
    for (std::string file, rest; list >> file && std::getline(list, rest);)
        files.push_back(std::string(KEL_IMAGE_FIXTURES) + "/" + file);
    for (const char* large : {"large.png", "large4.bmp", "large.jpg"})
        files.push_back(std::string(KEL_LARGE_IMAGES) + "/" + large);
    return files;
}

} // namespace

int main()
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return 1;
    int status = 0;
    double total = 0;
    std::printf("image load (decode and first frame) and draw, median of %d\n", kRuns);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 512;
    // A negative height makes the 512 by 512 DIB top-down.
    info.bmiHeader.biHeight = -512;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP target = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(dc, target);
    double drawTotal = 0;
    for (const std::string& file : Files()) {
        const std::wstring wide(file.begin(), file.end());
        // Files whose path holds "large" get 5 calls a run instead of 50, so each run stays short.
        const int calls = file.find("large") == std::string::npos ? 50 : 5;
        bool ok = true;
        // Each loaded image is a temporary that is freed at once, so its release is timed too; ok
        // stays false after any failed load.
        const double micros = KelBenchMicrosPerCall(kRuns, calls, [&] {
            ok = ok && AnimatedBitmap::FromFile(wide.c_str(), 0, 0) != nullptr;
        });
        // An image loaded outside the timing, kept for the draw measurement.
        std::unique_ptr<AnimatedBitmap> image = AnimatedBitmap::FromFile(wide.c_str(), 0, 0);
        // A failing file sets the exit status to 1 and is left out of both sums.
        if (!ok || !image) {
            status = 1;
            // When the path has no '/', npos + 1 wraps to 0 and the whole path is printed.
            std::printf("  %-28s failed\n", file.substr(file.find_last_of('/') + 1).c_str());
            continue;
        }
        // Draws take four times the load calls, for example 200 for a small file.
        const double draw = KelBenchMicrosPerCall(kRuns, calls * 4, [&] { image->DrawAt(dc, 0, 0); });
        total += micros;
        drawTotal += draw;
        std::printf("  %-28s load %9.1f us  draw %8.1f us\n", file.substr(file.find_last_of('/') + 1).c_str(),
                    micros, draw);
    }
    std::printf("  %-28s load %9.1f us  draw %8.1f us\n", "sum", total, drawTotal);
    // The DIB is selected out of the DC before it is deleted.
    SelectObject(dc, previous);
    DeleteObject(target);
    DeleteDC(dc);
    Gdiplus::GdiplusShutdown(token);
    return status;
}
