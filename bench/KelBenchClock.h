#pragma once
#include <windows.h>

#include <algorithm>
#include <vector>

// What the benchmarks share: the clock, medians and the message pump.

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
