#pragma once
#include <windows.h>

// The benchmarks' clock: seconds from the performance counter.
inline double KelBenchSeconds()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}
