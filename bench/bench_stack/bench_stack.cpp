// Stacking one window name: the skin template's MainWindow (a control of every
// type) created again and again without closing the earlier ones. Each group
// of ten creations should cost what the first ten cost.
#include "bench/KelBenchClock.h"
#include "module/XmlScript.h"
#include "ui/XmlUISystem.h"
#include "ui/XmlWnd.h"
#include "xml/XmlScriptSystem.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kGroups = 5;
constexpr int kGroupSize = 10;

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
        double creating = 0;
        double pumping = 0;
        for (int i = 0; i < kGroupSize; ++i) {
            const double start = KelBenchSeconds();
            XmlWnd* window = XmlUISystem::Instance()->CreateWindowByName("MainWindow", nullptr, nullptr);
            if (!window) {
                std::fprintf(stderr, "creation %d failed\n", group * kGroupSize + i + 1);
                return 1;
            }
            windows.push_back(window->GetHwnd());
            const double created = KelBenchSeconds();
            KelBenchPump();
            creating += created - start;
            pumping += KelBenchSeconds() - created;
        }
        std::printf("  windows %2d-%2d  creating %8.1f ms each, then pumping %8.1f ms\n", group * kGroupSize + 1,
                    (group + 1) * kGroupSize, creating * 1000.0 / kGroupSize, pumping * 1000.0 / kGroupSize);
    }
    for (const HWND hwnd : windows) DestroyWindow(hwnd);
    KelBenchPump();
    XmlScript::Release();
    return 0;
}
