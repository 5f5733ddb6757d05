// Creating a window of 200 controls from its descriptor, against the same
// number of plain CreateWindowEx calls (one popup, 200 static children), in one
// run. Both are destroyed after each round.
#include "bench/KelBenchClock.h"
#include "module/XmlScript.h"
#include "ui/XmlUISystem.h"
#include "ui/XmlWnd.h"
#include "xml/XmlScriptSystem.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kControls = 200;
constexpr int kRounds = 50;
constexpr int kColumns = 20;
constexpr int kCell = 24;

std::string WindowDefinition()
{
    std::string xml = "<GUI_INFO>\n<CONTAINER name=\"Bench\" type=\"CTRL_TYPE_NORMAL\" style=\"WS_POPUP|WS_VISIBLE\">\n"
                      "  <COORD x=\"0\" y=\"0\" cx=\"" + std::to_string(kColumns * kCell) + "\" cy=\"" +
                      std::to_string((kControls / kColumns) * kCell) + "\"/>\n  <BG color=\"#204060\"/>\n";
    for (int i = 0; i < kControls; ++i) {
        xml += "  <CONTROL name=\"p" + std::to_string(i) +
               "\" type=\"CTRL_TYPE_PICTURE\" style=\"WS_CHILD|WS_VISIBLE\">\n    <COORD x=\"" +
               std::to_string((i % kColumns) * kCell) + "\" y=\"" + std::to_string((i / kColumns) * kCell) +
               "\" cx=\"20\" cy=\"20\"/>\n    <COLORS window=\"#" + (i % 2 ? "C04020" : "20C040") +
               "\"/>\n  </CONTROL>\n";
    }
    return xml + "</CONTAINER>\n</GUI_INFO>\n";
}

bool WriteResources(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "config.xml") << "<CONFIG_INFO>\n  <FILE file=\"windows.xml\"/>\n</CONFIG_INFO>\n";
    std::ofstream windows(folder + "windows.xml");
    windows << WindowDefinition();
    return static_cast<bool>(windows);
}

// Mean milliseconds to create one window from its descriptor; negative on failure.
double FromDescriptor()
{
    double total = 0;
    for (int round = 0; round < kRounds; ++round) {
        const double start = KelBenchSeconds();
        XmlWnd* window = XmlUISystem::Instance()->CreateWindowByName("Bench", nullptr, nullptr);
        total += KelBenchSeconds() - start;
        if (!window) return -1;
        DestroyWindow(window->GetHwnd());
        KelBenchPump();
    }
    return total * 1000.0 / kRounds;
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(hwnd, msg, wparam, lparam);
}

double PlainCreateWindowEx()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "BenchPlainPopup";
    RegisterClassA(&wc);
    double total = 0;
    for (int round = 0; round < kRounds; ++round) {
        const double start = KelBenchSeconds();
        HWND popup = CreateWindowExA(0, wc.lpszClassName, "plain", WS_POPUP | WS_VISIBLE, 0, 0, kColumns * kCell,
                                     (kControls / kColumns) * kCell, nullptr, nullptr, wc.hInstance, nullptr);
        for (int i = 0; i < kControls; ++i) {
            CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, (i % kColumns) * kCell, (i / kColumns) * kCell,
                            20, 20, popup, nullptr, wc.hInstance, nullptr);
        }
        total += KelBenchSeconds() - start;
        DestroyWindow(popup);
        KelBenchPump();
    }
    return total * 1000.0 / kRounds;
}

} // namespace

int main()
{
    const KelBenchScratch scratch("bench_windows");
    const std::string& folder = scratch.Path();
    if (!WriteResources(folder)) {
        std::fprintf(stderr, "cannot write the window definition under %s\n", folder.c_str());
        return 1;
    }
    XmlScript::Instance()->Init();
    const int loaded = XmlScriptSystem::Instance()->Initialize(folder.c_str(), folder.c_str(), "config.xml");
    const double fromDescriptor = loaded ? FromDescriptor() : -1;
    const double plain = PlainCreateWindowEx();
    XmlScript::Release();
    if (fromDescriptor < 0) {
        std::fprintf(stderr, "the window could not be created from its descriptor\n");
        return 1;
    }
    std::printf("window of %d picture controls, mean of %d creations:\n", kControls, kRounds);
    std::printf("  from its descriptor     %7.2f ms\n", fromDescriptor);
    std::printf("  plain CreateWindowEx    %7.2f ms (1 popup + %d static children)\n", plain, kControls);
    std::printf("  ratio                   %7.2fx\n", fromDescriptor / plain);
    return 0;
}
