#pragma once
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// What the benchmarks share: the clock, medians, the message pump, a window
// to put the measured controls in, a scratch folder and the report row.

// Seconds from the performance counter.
inline double KelBenchSeconds()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The middle value (of an even count, the upper of the two middle ones).
inline double KelBenchMedian(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Microseconds per call of work: the median of runs runs of calls calls.
template <class Work>
double KelBenchMicrosPerCall(int runs, int calls, Work&& work)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const double start = KelBenchSeconds();
        for (int i = 0; i < calls; ++i) work();
        times.push_back(1e6 * (KelBenchSeconds() - start) / calls);
    }
    return KelBenchMedian(std::move(times));
}

// Dispatches every message waiting for this thread.
inline void KelBenchPump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// A visible popup of a class of its own with default processing only, the
// parent of the controls a benchmark measures; null when it cannot be made.
inline HWND KelBenchPopup(const char* className, int x, int y, int cx, int cy, DWORD exStyle = WS_EX_TOPMOST)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);
    return CreateWindowExA(exStyle, className, "", WS_POPUP | WS_VISIBLE, x, y, cx, cy, nullptr, nullptr,
                           windowClass.hInstance, nullptr);
}

// A folder of this process's own under the temporary folder for the files a
// benchmark writes ("<temp><name>_<pid>\\"); removed with what it holds when
// it goes.
class KelBenchScratch {
public:
    explicit KelBenchScratch(const char* name)
    {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        path_ = std::string(temp) + name + "_" + std::to_string(GetCurrentProcessId()) + "\\";
    }
    ~KelBenchScratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    KelBenchScratch(const KelBenchScratch&) = delete;
    KelBenchScratch& operator=(const KelBenchScratch&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// One row of a side-by-side report: the medians of ours and of the reference
// with decimals places, and their ratio.
inline void KelBenchRatioRow(const char* what, const std::vector<double>& ours, const std::vector<double>& reference,
                             int decimals = 2)
{
    const double a = KelBenchMedian(ours);
    const double b = KelBenchMedian(reference);
    std::printf("  %-34s %10.*f    %12.*f    %5.2fx\n", what, decimals, a, decimals, b, a / b);
}
