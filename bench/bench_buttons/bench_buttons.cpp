// A window of 200 image buttons made from its descriptor against a popup with
// 200 plain BUTTON children, side by side in one run: creation plus first
// paint, the hover repaint of one button, and a full repaint of one button.
// Each figure is the median of several rounds.
#include "bench/KelBenchClock.h"
#include "module/XmlScript.h"
#include "ui/XmlUISystem.h"
#include "ui/XmlWnd.h"
#include "xml/XmlScriptSystem.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kButtons = 200;
constexpr int kRounds = 9;
constexpr int kColumns = 10;
constexpr SIZE kCell{64, 24};
constexpr SIZE kButton{60, 20};

POINT CellOf(int i) { return POINT{(i % kColumns) * kCell.cx, (i / kColumns) * kCell.cy}; }

// A four-frame strip, 60 x 20 per frame, with a key-colour corner.
bool WriteStrip(const std::string& path)
{
    const int width = 4 * kButton.cx;
    const int row = (width * 3 + 3) & ~3;
    const DWORD bytes = static_cast<DWORD>(row * kButton.cy);
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) + bytes, 0,
                          0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    BITMAPINFOHEADER info{sizeof info, width, kButton.cy, 1, 24, BI_RGB, bytes, 0, 0, 0, 0};
    std::vector<unsigned char> pixels(bytes);
    for (int y = 0; y < kButton.cy; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &pixels[static_cast<size_t>(y * row + x * 3)];
            const bool corner = x % kButton.cx < 3 && y < 3;
            p[0] = corner ? 0xFF : static_cast<unsigned char>(60 * (x / kButton.cx));
            p[1] = corner ? 0x00 : 0x80;
            p[2] = corner ? 0xFF : 0xC0;
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    return static_cast<bool>(out);
}

std::string WindowDefinition()
{
    std::string xml = "<GUI_INFO>\n<CONTAINER name=\"Bench\" type=\"CTRL_TYPE_NORMAL\" style=\"WS_POPUP|WS_VISIBLE\">\n"
                      "  <COORD x=\"0\" y=\"0\" cx=\"" + std::to_string(kColumns * kCell.cx) + "\" cy=\"" +
                      std::to_string((kButtons / kColumns) * kCell.cy) + "\"/>\n  <BG color=\"#204060\"/>\n";
    for (int i = 0; i < kButtons; ++i) {
        const POINT at = CellOf(i);
        xml += "  <CONTROL name=\"b" + std::to_string(i) + "\" type=\"CTRL_TYPE_BUTTON\" caption=\"b" +
               std::to_string(i) + "\" style=\"WS_CHILD|WS_VISIBLE|BS_PUSHBUTTON\">\n    <COORD x=\"" +
               std::to_string(at.x) + "\" y=\"" + std::to_string(at.y) + "\" cx=\"" + std::to_string(kButton.cx) +
               "\" cy=\"" + std::to_string(kButton.cy) + "\"/>\n    <BG image=\"strip\"/>\n  </CONTROL>\n";
    }
    return xml + "</CONTAINER>\n</GUI_INFO>\n";
}

bool WriteResources(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "config.xml") << "<CONFIG_INFO>\n  <FILE file=\"images.xml\"/>\n"
                                            "  <FILE file=\"windows.xml\"/>\n</CONFIG_INFO>\n";
    std::ofstream(folder + "images.xml") << "<IMAGE_INFO>\n  <IMAGE name=\"strip\" file=\"strip.bmp\"/>\n"
                                            "</IMAGE_INFO>\n";
    std::ofstream windows(folder + "windows.xml");
    windows << WindowDefinition();
    return static_cast<bool>(windows) && WriteStrip(folder + "strip.bmp");
}

// One of the two windows: made and painted, then its buttons.
struct Made {
    HWND window = nullptr;
    std::vector<HWND> buttons;
};

Made FromDescriptor()
{
    Made made;
    if (XmlWnd* window = XmlUISystem::Instance()->CreateWindowByName("Bench", nullptr, nullptr)) {
        made.window = window->GetHwnd();
    }
    return made;
}

Made Plain()
{
    Made made;
    made.window = KelBenchPopup("BenchPlainPopup", 0, 0, kColumns * kCell.cx, (kButtons / kColumns) * kCell.cy, 0);
    for (int i = 0; i < kButtons; ++i) {
        const POINT at = CellOf(i);
        CreateWindowExA(0, "BUTTON", ("b" + std::to_string(i)).c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, at.x,
                        at.y, kButton.cx, kButton.cy, made.window, nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    return made;
}

struct Figures {
    std::vector<double> createMs;
    std::vector<double> hoverUs;
    std::vector<double> repaintUs;
};

// One round: milliseconds of one creation with its first paint, and
// microseconds per button of entering hover and of a full repaint.
bool MeasureRound(const std::function<Made()>& make, Figures& figures)
{
    double start = KelBenchSeconds();
    Made made = make();
    if (!made.window) return false;
    RedrawWindow(made.window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    figures.createMs.push_back((KelBenchSeconds() - start) * 1000.0);
    for (HWND child = GetWindow(made.window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        made.buttons.push_back(child);
    }
    const double count = static_cast<double>(made.buttons.size());

    // The pointer onto each button in turn, as the button hears of it.
    start = KelBenchSeconds();
    for (HWND button : made.buttons) {
        RECT rect{};
        GetWindowRect(button, &rect);
        SetCursorPos(rect.left + 30, rect.top + 10);
        SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(30, 10));
    }
    figures.hoverUs.push_back((KelBenchSeconds() - start) * 1e6 / count);
    ReleaseCapture();
    SetCursorPos(kColumns * kCell.cx + 50, 50);

    start = KelBenchSeconds();
    for (HWND button : made.buttons) RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    figures.repaintUs.push_back((KelBenchSeconds() - start) * 1e6 / count);

    DestroyWindow(made.window);
    KelBenchPump();
    return true;
}

} // namespace

int main()
{
    const KelBenchScratch scratch("bench_buttons");
    const std::string& folder = scratch.Path();
    if (!WriteResources(folder)) {
        std::fprintf(stderr, "cannot write the resources under %s\n", folder.c_str());
        return 1;
    }
    XmlScript::Instance()->Init();
    Figures skinned;
    Figures plain;
    bool measured = XmlScriptSystem::Instance()->Initialize(folder.c_str(), folder.c_str(), "config.xml") != 0;
    // Side by side, round after round, so both meet the same load; which goes
    // first alternates, so neither always finds the other's leftovers.
    for (int round = 0; measured && round < kRounds; ++round) {
        measured = round % 2 == 0 ? MeasureRound(FromDescriptor, skinned) && MeasureRound(Plain, plain)
                                  : MeasureRound(Plain, plain) && MeasureRound(FromDescriptor, skinned);
    }
    XmlScript::Release();
    if (!measured) {
        std::fprintf(stderr, "the window of buttons could not be created from its descriptor\n");
        return 1;
    }
    std::printf("%d buttons, medians of %d rounds        image buttons    plain BUTTON    ratio\n", kButtons, kRounds);
    KelBenchRatioRow("creation and first paint (ms)", skinned.createMs, plain.createMs);
    KelBenchRatioRow("entering hover, per button (us)", skinned.hoverUs, plain.hoverUs);
    KelBenchRatioRow("full repaint, per button (us)", skinned.repaintUs, plain.repaintUs);
    return 0;
}
