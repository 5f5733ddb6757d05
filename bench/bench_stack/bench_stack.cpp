// Stacking one window name: the skin template's MainWindow (a control of every
// type) created again and again without closing the earlier ones. Each group
// of ten creations should cost what the first ten cost, and the stack left
// idle should cost what the window on top costs.
#include "bench/KelBenchClock.h"
#include "module/XmlScript.h"
#include "ui/XmlUISystem.h"
#include "ui/XmlWnd.h"
#include "xml/XmlScriptSystem.h"

#include <windows.h>

#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr int kGroups = 5;
constexpr int kGroupSize = 10;
constexpr double kIdleSeconds = 2;

double Seconds(const FILETIME& time)
{
    return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime) / 1e7;
}

// CPU seconds of every thread of the process: the timer threads of the
// windows already made count too.
double ProcessCpuSeconds()
{
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    return Seconds(kernel) + Seconds(user);
}

// CPU seconds of the creating thread alone: what other threads and other
// programs take from a busy machine does not count.
double ThreadCpuSeconds()
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
    return Seconds(kernel) + Seconds(user);
}

} // namespace

int main()
{
    const std::string skin = std::string(KEL_SOURCE_DIR) + "/samples/skin/";
    XmlScript::Instance()->Init();
    if (!XmlScriptSystem::Instance()->Initialize((skin + "common/").c_str(), (skin + "local/").c_str(), "config.xml")) {
        std::fprintf(stderr, "the skin template does not load\n");
        return 1;
    }
    std::vector<HWND> windows;
    std::printf("MainWindow of the skin template, %d at a time, none closed:\n", kGroupSize);
    for (int group = 0; group < kGroups; ++group) {
        std::vector<double> creates;
        double creatingCpu = 0;
        double pumping = 0;
        const double cpu = ProcessCpuSeconds();
        for (int i = 0; i < kGroupSize; ++i) {
            const double start = KelBenchSeconds();
            const double startCpu = ThreadCpuSeconds();
            XmlWnd* window = XmlUISystem::Instance()->CreateWindowByName("MainWindow", nullptr, nullptr);
            if (!window) {
                std::fprintf(stderr, "creation %d failed\n", group * kGroupSize + i + 1);
                return 1;
            }
            windows.push_back(window->GetHwnd());
            const double created = KelBenchSeconds();
            creatingCpu += ThreadCpuSeconds() - startCpu;
            KelBenchPump();
            creates.push_back(created - start);
            pumping += KelBenchSeconds() - created;
        }
        const double mean = std::accumulate(creates.begin(), creates.end(), 0.0) / kGroupSize;
        std::printf("  windows %2d-%2d  creating: median %7.1f ms, mean %7.1f ms, its thread's CPU %7.1f ms; "
                    "then pumping %7.1f ms; process CPU %6.2f s\n",
                    group * kGroupSize + 1, (group + 1) * kGroupSize, KelBenchMedian(creates) * 1000.0, mean * 1000.0,
                    creatingCpu * 1000.0 / kGroupSize, pumping * 1000.0 / kGroupSize, ProcessCpuSeconds() - cpu);
    }
    // Stacked windows idle: only the one on top should draw.
    const double idleCpu = ProcessCpuSeconds();
    for (const double until = KelBenchSeconds() + kIdleSeconds; KelBenchSeconds() < until;) {
        KelBenchPump();
        Sleep(10);
    }
    std::printf("  %zu windows idle for %.0f s: process CPU %6.2f s\n", windows.size(), kIdleSeconds,
                ProcessCpuSeconds() - idleCpu);
    for (const HWND hwnd : windows) DestroyWindow(hwnd);
    KelBenchPump();
    XmlScript::Release();
    return 0;
}
