// Fetches COUNT files of SIZE bytes from BASE/sized/SIZE/benchN through the
// file cache, every request with a waiting window, and prints the wall time
// from the first request to the last message.
//   bench_download.exe BASE COUNT SIZE [wininet]
#include "bench/KelBenchClock.h"
#include "services/FileCacheSystem.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr UINT kArrived = WM_USER + 1000;
int g_arrived = 0;

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == kArrived) {
        ++g_arrived;
        return 0;
    }
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_download BASE COUNT SIZE [wininet]\n");
        return 2;
    }
    const std::string base = argv[1];
    const int count = std::atoi(argv[2]);
    const std::string size = argv[3];

    WNDCLASSA wc{};
    wc.lpfnWndProc = &Procedure;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KelBenchDownload";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);

    FileCacheSystem cache;
    cache.SetTransportChoice(argc > 4 ? 1 : 0);
    std::vector<std::string> urls;
    for (int i = 0; i < count; ++i) {
        urls.push_back(base + "/sized/" + size + "/bench" + std::to_string(i));
        char path[1024];
        if (cache.LocalPathFor(urls.back().c_str(), path, sizeof path)) DeleteFileA(path);
    }

    const double start = KelBenchSeconds();
    int queued = 0;
    for (int i = 0; i < count; ++i) {
        char path[1024];
        if (cache.RequestFile(urls[i].c_str(), path, sizeof path, hwnd, kArrived, static_cast<WPARAM>(i), 0, FALSE,
                              TRUE) == FileCacheSystem::kQueued) {
            ++queued;
        }
    }
    MSG msg;
    while (g_arrived < queued && GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    const double ms = 1000.0 * (KelBenchSeconds() - start);
    std::printf("%.1f %d\n", ms, g_arrived);
    // The server's port changes from run to run, and so do the file names: a
    // folder left to grow slows every later run (under Wine each name not
    // found is a scan of the whole folder).
    for (const std::string& url : urls) {
        char path[1024];
        if (cache.LocalPathFor(url.c_str(), path, sizeof path)) DeleteFileA(path);
    }
    DestroyWindow(hwnd);
    return g_arrived == count ? 0 : 1;
}
