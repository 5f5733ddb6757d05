// Loading an image file as an image is loaded for drawing: the GDI+ decode
// and the first frame made ready to draw, per file, the median of runs.
// usage: bench_images.exe
#include "bench/KelBenchClock.h"
#include "services/AnimatedBitmap.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 9;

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
    std::printf("image load (decode and first frame), median of %d\n", kRuns);
    for (const std::string& file : Files()) {
        const std::wstring wide(file.begin(), file.end());
        const int calls = file.find("large") == std::string::npos ? 50 : 5;
        bool ok = true;
        const double micros = KelBenchMicrosPerCall(kRuns, calls, [&] {
            ok = ok && AnimatedBitmap::FromFile(wide.c_str(), 0, 0) != nullptr;
        });
        if (!ok) status = 1;
        total += micros;
        std::printf("  %-28s %9.1f us%s\n", file.substr(file.find_last_of('/') + 1).c_str(), micros,
                    ok ? "" : "  (failed)");
    }
    std::printf("  %-28s %9.1f us\n", "sum", total);
    Gdiplus::GdiplusShutdown(token);
    return status;
}
