// A window of 200 image buttons made from its descriptor against a popup with
// 200 plain BUTTON children, and against the popup a Win32 programmer would
// write for the same look: 200 BS_OWNERDRAW buttons drawn by the parent from
// the same strip (key colour left out) with their captions, each tracking the
// pointer with TrackMouseEvent and redrawn at once when it comes or goes.
// Side by side in one run, the three taking turns: creation plus first paint,
// the hover repaint of one button, and a full repaint of one button. Each
// figure is the median of several rounds.
#include "action/KelGdiHandle.h"
#include "bench/KelBenchClock.h"
#include "controls/KelImageStrip.h"
#include "module/XmlScript.h"
#include "ui/XmlUISystem.h"
#include "ui/XmlWnd.h"
#include "wnd/KelDC.h"
#include "xml/XmlScriptSystem.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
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

// The strip the owner-drawn buttons draw from, loaded once as a program does,
// and the draws made from it (none would make the reference's figures void).
HDC g_strip = nullptr;
int g_ownerDraws = 0;

LRESULT CALLBACK OwnerDrawnParentProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (msg != WM_DRAWITEM) return DefWindowProcA(hwnd, msg, wparam, lparam);
    const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
    const bool hot = GetWindowLongPtrA(draw->hwndItem, GWLP_USERDATA) != 0;
    const int frame = (draw->itemState & ODS_DISABLED)   ? CKelImageStrip::kDisabled
                      : (draw->itemState & ODS_SELECTED) ? CKelImageStrip::kPressed
                      : hot                              ? CKelImageStrip::kHover
                                                         : CKelImageStrip::kNormal;
    const RECT& rect = draw->rcItem;
    ++g_ownerDraws;
    TransparentBlt(draw->hDC, rect.left, rect.top, kButton.cx, kButton.cy, g_strip, frame * kButton.cx, 0, kButton.cx,
                   kButton.cy, RGB(255, 0, 255));
    char caption[16];
    const int length = GetWindowTextA(draw->hwndItem, caption, sizeof caption);
    SetBkMode(draw->hDC, TRANSPARENT);
    RECT text = rect;
    DrawTextA(draw->hDC, caption, length, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return TRUE;
}

// Hover kept in the button's user data; redrawn at once on entering and leaving.
LRESULT CALLBACK HoverProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR)
{
    const bool hot = GetWindowLongPtrA(hwnd, GWLP_USERDATA) != 0;
    if ((msg == WM_MOUSEMOVE && !hot) || (msg == WM_MOUSELEAVE && hot)) {
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, hot ? 0 : 1);
        if (!hot) {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
            TrackMouseEvent(&track);
        }
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    return DefSubclassProc(hwnd, msg, wparam, lparam);
}

Made OwnerDrawn()
{
    Made made;
    made.window =
        KelBenchPopup("BenchOwnerDrawnPopup", 0, 0, kColumns * kCell.cx, (kButtons / kColumns) * kCell.cy, 0);
    SetWindowLongPtrA(made.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OwnerDrawnParentProc));
    for (int i = 0; i < kButtons; ++i) {
        const POINT at = CellOf(i);
        const HWND button =
            CreateWindowExA(0, "BUTTON", ("b" + std::to_string(i)).c_str(), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                            at.x, at.y, kButton.cx, kButton.cy, made.window, nullptr, GetModuleHandleA(nullptr), nullptr);
        SetWindowSubclass(button, HoverProc, 1, 0);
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
    Figures ownerDrawn;
    const CKelGdiHandle<HBITMAP> strip(static_cast<HBITMAP>(
        LoadImageA(nullptr, (folder + "strip.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
    const std::unique_ptr<HDC__, BOOL(WINAPI*)(HDC)> stripDC(CreateCompatibleDC(nullptr), DeleteDC);
    const CKelSelectObject selected(stripDC.get(), strip.Get());
    g_strip = stripDC.get();
    bool measured = strip && XmlScriptSystem::Instance()->Initialize(folder.c_str(), folder.c_str(), "config.xml") != 0;
    // Side by side, round after round, so all meet the same load; which goes
    // first rotates, so none always finds another's leftovers.
    const std::vector<std::pair<Made (*)(), Figures*>> subjects{
        {FromDescriptor, &skinned}, {Plain, &plain}, {OwnerDrawn, &ownerDrawn}};
    for (int round = 0; measured && round < kRounds; ++round) {
        for (size_t turn = 0; measured && turn < subjects.size(); ++turn) {
            const auto& [make, figures] = subjects[(static_cast<size_t>(round) + turn) % subjects.size()];
            measured = MeasureRound(make, *figures);
        }
    }
    XmlScript::Release();
    if (!measured || g_ownerDraws == 0) {
        std::fprintf(stderr, "the window of buttons could not be created from its descriptor, or the owner-drawn "
                             "buttons drew nothing\n");
        return 1;
    }
    std::printf("%d buttons, medians of %d rounds        image buttons    plain BUTTON    ratio\n", kButtons, kRounds);
    KelBenchRatioRow("creation and first paint (ms)", skinned.createMs, plain.createMs);
    KelBenchRatioRow("entering hover, per button (us)", skinned.hoverUs, plain.hoverUs);
    KelBenchRatioRow("full repaint, per button (us)", skinned.repaintUs, plain.repaintUs);
    std::printf("%34s        image buttons     owner-drawn    ratio (goal <= 1.5)\n", "");
    KelBenchRatioRow("creation and first paint (ms)", skinned.createMs, ownerDrawn.createMs);
    KelBenchRatioRow("entering hover, per button (us)", skinned.hoverUs, ownerDrawn.hoverUs);
    KelBenchRatioRow("full repaint, per button (us)", skinned.repaintUs, ownerDrawn.repaintUs);
    return 0;
}
