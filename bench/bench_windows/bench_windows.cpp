// Creating a window of 200 controls from its descriptor, against the same
// number of plain CreateWindowEx calls (one popup, 200 static children) and
// against a dialog made from a template in memory of the same popup and
// children (CreateDialogIndirectParam), in one run. The three take turns
// round by round; each is destroyed after its creation.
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
#include <vector>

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

// Milliseconds to create the window from its descriptor once; negative on failure.
double FromDescriptor()
{
    const double start = KelBenchSeconds();
    XmlWnd* window = XmlUISystem::Instance()->CreateWindowByName("Bench", nullptr, nullptr);
    const double ms = (KelBenchSeconds() - start) * 1000.0;
    if (!window) return -1;
    DestroyWindow(window->GetHwnd());
    KelBenchPump();
    return ms;
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(hwnd, msg, wparam, lparam);
}

double PlainCreateWindowEx()
{
    const double start = KelBenchSeconds();
    HWND popup = CreateWindowExA(0, "BenchPlainPopup", "plain", WS_POPUP | WS_VISIBLE, 0, 0, kColumns * kCell,
                                 (kControls / kColumns) * kCell, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    for (int i = 0; i < kControls; ++i) {
        CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, (i % kColumns) * kCell, (i / kColumns) * kCell, 20,
                        20, popup, nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    const double ms = (KelBenchSeconds() - start) * 1000.0;
    DestroyWindow(popup);
    KelBenchPump();
    return ms;
}

// A DLGTEMPLATE of the popup and its static children, laid out as the
// resource compiler does (word-aligned header, dword-aligned items). The
// cells are in dialog units, so the sizes follow the system font; the count
// and kind of windows are what matter here.
std::vector<WORD> DialogTemplate()
{
    std::vector<WORD> words;
    const auto put = [&words](const void* data, size_t bytes) {
        const auto* p = static_cast<const WORD*>(data);
        words.insert(words.end(), p, p + bytes / sizeof(WORD));
    };
    const DLGTEMPLATE dialog{WS_POPUP | WS_VISIBLE, 0, static_cast<WORD>(kControls), 0, 0,
                             static_cast<short>(kColumns * kCell), static_cast<short>((kControls / kColumns) * kCell)};
    put(&dialog, sizeof dialog);
    words.insert(words.end(), {0, 0, 0});  // no menu, the default class, no title
    for (int i = 0; i < kControls; ++i) {
        if (words.size() % 2) words.push_back(0);
        const DLGITEMTEMPLATE item{WS_CHILD | WS_VISIBLE, 0, static_cast<short>((i % kColumns) * kCell),
                                   static_cast<short>((i / kColumns) * kCell), 20, 20, static_cast<WORD>(100 + i)};
        put(&item, sizeof item);
        words.insert(words.end(), {0xFFFF, 0x0082, 0, 0});  // STATIC by atom, no text, no creation data
    }
    return words;
}

INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

double FromDialogTemplate(const std::vector<WORD>& words)
{
    const double start = KelBenchSeconds();
    const HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr),
                                                   reinterpret_cast<const DLGTEMPLATE*>(words.data()), nullptr,
                                                   DialogProc, 0);
    const double ms = (KelBenchSeconds() - start) * 1000.0;
    if (!dialog) return -1;
    int children = 0;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) ++children;
    DestroyWindow(dialog);
    // A template the dialog manager misread would make fewer windows.
    if (children != kControls) return -1;
    KelBenchPump();
    return ms;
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
    WNDCLASSA wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "BenchPlainPopup";
    RegisterClassA(&wc);
    const std::vector<WORD> dialog = DialogTemplate();
    XmlScript::Instance()->Init();
    bool made = XmlScriptSystem::Instance()->Initialize(folder.c_str(), folder.c_str(), "config.xml") != 0;
    std::vector<double> fromDescriptor, plain, fromTemplate;
    // Turn by turn, the first of each round rotating, so a busy machine slows all alike.
    for (int round = 0; made && round < kRounds; ++round) {
        for (int turn = 0; made && turn < 3; ++turn) {
            switch ((round + turn) % 3) {
            case 0:
                fromDescriptor.push_back(FromDescriptor());
                made = fromDescriptor.back() >= 0;
                break;
            case 1:
                plain.push_back(PlainCreateWindowEx());
                break;
            default:
                fromTemplate.push_back(FromDialogTemplate(dialog));
                made = fromTemplate.back() >= 0;
                break;
            }
        }
    }
    XmlScript::Release();
    if (!made) {
        std::fprintf(stderr, "the window could not be created from its descriptor or the dialog from its template\n");
        return 1;
    }
    std::printf("window of %d picture controls, medians of %d rounds   ours (ms)  reference (ms)    ratio\n", kControls,
                kRounds);
    KelBenchRatioRow("descriptor / plain CreateWindowEx", fromDescriptor, plain);
    KelBenchRatioRow("descriptor / dialog template", fromDescriptor, fromTemplate);
    return 0;
}
