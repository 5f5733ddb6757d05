// What the diagnostics channel costs. Loading window definitions (1,000
// containers of 10 controls) with the channel off, as in the game, and on
// (the load observer keeps a copy of every file for line numbers), in
// alternating rounds; and a report call while the channel is off, which is
// all that the places that report add to a load or a window creation.
#include "bench/KelBenchClock.h"
#include "module/XmlScript.h"
#include "services/KelDiagnostics.h"
#include "ui/XmlUISystem.h"
#include "xml/XmlScriptSystem.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string Generate()
{
    std::string text = "<GUI_INFO>\n";
    for (int c = 0; c < 1000; ++c) {
        const std::string n = std::to_string(c);
        text += "<CONTAINER name='Win" + n + "' type='CTRL_TYPE_NORMAL' style='WS_POPUP|WS_VISIBLE'>\n"
                "  <COORD x='10' y='10' cx='400' cy='300'/><BG image='back" + n + "'/>\n";
        for (int i = 0; i < 10; ++i) {
            const std::string k = std::to_string(i);
            text += "  <CONTROL name='Ctl" + k + "' type='CTRL_TYPE_BUTTON' style='BS_PUSHBUTTON' caption='c" + k +
                    "'>\n    <COORD x='" + k + "0' y='20#' cx='60' cy='20'/><BG image='btn" + k + "'/>\n  </CONTROL>\n";
        }
        text += "</CONTAINER>\n";
    }
    return text + "</GUI_INFO>\n";
}

void __stdcall Discard(void*, const char*, int, const char*) {}

// One load of the file with the channel on or off: seconds.
double Load(const std::string& folder, bool on)
{
    KelDiagnostics::Enable(on, on ? &Discard : nullptr, nullptr);
    XmlScript::Instance()->Init();
    XmlScriptSystem::Instance()->Initialize(folder.c_str(), folder.c_str(), "absent.xml");
    const double start = KelBenchSeconds();
    const int loaded = XmlScriptSystem::Instance()->LoadScript("bench_diagnostics.xml", 0, 0);
    const double seconds = KelBenchSeconds() - start;
    const bool complete = loaded && XmlUISystem::Instance()->GetDescriptorCount() == 11000;
    XmlScript::Release();
    KelDiagnostics::Enable(false, nullptr, nullptr);
    if (!complete) {
        std::fprintf(stderr, "the load failed\n");
        std::exit(1);
    }
    return seconds;
}

} // namespace

// Optional argument: the number of rounds (7 by default).
int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = temp;
    const std::string path = folder + "bench_diagnostics.xml";
    const std::string text = Generate();
    std::ofstream(path, std::ios::binary) << text;

    std::vector<double> off, on, report;
    constexpr int kReports = 10'000'000;
    for (int round = 0; round < rounds; ++round) {
        off.push_back(Load(folder, false));
        on.push_back(Load(folder, true));
        const double start = KelBenchSeconds();
        for (int i = 0; i < kReports; ++i) KelDiagnostics::Report("bench_diagnostics.xml", i, "never delivered");
        report.push_back((KelBenchSeconds() - start) / kReports);
    }
    DeleteFileA(path.c_str());
    const double offMs = KelBenchMedian(off) * 1000, onMs = KelBenchMedian(on) * 1000;
    std::printf("GUI_INFO of %zu bytes, 11,000 descriptors; medians of %d rounds\n", text.size(), rounds);
    std::printf("load, channel off:            %8.2f ms\n", offMs);
    std::printf("load, channel on:             %8.2f ms\n", onMs);
    std::printf("ratio on / off:               %8.2f\n", onMs / offMs);
    std::printf("a report while off:           %8.2f ns\n", KelBenchMedian(report) * 1e9);
    return 0;
}
