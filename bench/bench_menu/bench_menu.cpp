// A popup of 200 owner-drawn items with icons built by the menu system against
// a plain popup of the same 200 captions, side by side in one run: building,
// and per item the owner-drawn measure and draw against what the system does
// for a plain string item (measure and draw its text). Then both shown for
// real beside the popup a Win32 programmer would write for the same look:
// system-drawn string items with the same icons as item bitmaps
// (MIIM_BITMAP, 32-bit with the key colour clear, made once). Each popup is
// tracked until the menu loop first waits for input (WM_ENTERIDLE), when its
// owner ends it; built, shown and destroyed, the three taking turns. Medians
// of several rounds.
#include "action/KelGdiHandle.h"
#include "bench/KelBenchClock.h"
#include "module/ModuleEnvironment.h"
#include "module/XmlScript.h"
#include "ui/XmlMenu.h"
#include "ui/XmlUISystem.h"
#include "wnd/KelDC.h"
#include "xml/XmlScriptSystem.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kItems = 200;
constexpr int kRounds = 9;
constexpr SIZE kIcon{16, 15};

std::string Caption(int i)
{
    return "Item " + std::to_string(i) + "\tCtrl+" + std::to_string(i % 10);
}

// Pixel x, y (counted from the bottom row) of kItems icons side by side,
// each a colour of its own on a magenta corner: blue, green, red.
std::array<unsigned char, 3> IconPixel(int x, int y)
{
    if (x % kIcon.cx < 3 && y < 3) return {0xFF, 0x00, 0xFF};
    return {static_cast<unsigned char>(x / kIcon.cx), 0x80, 0x40};
}

bool WriteIcons(const std::string& path)
{
    const int width = kItems * kIcon.cx;
    const int row = (width * 3 + 3) & ~3;
    const DWORD bytes = static_cast<DWORD>(row * kIcon.cy);
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) + bytes, 0,
                          0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    BITMAPINFOHEADER info{sizeof info, width, kIcon.cy, 1, 24, BI_RGB, bytes, 0, 0, 0, 0};
    std::vector<unsigned char> pixels(bytes);
    for (int y = 0; y < kIcon.cy; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto pixel = IconPixel(x, y);
            std::copy(pixel.begin(), pixel.end(), &pixels[static_cast<size_t>(y * row + x * 3)]);
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    return static_cast<bool>(out);
}

// Icon i as the item bitmap a program hands the system: a top-down 32-bit
// DIB, premultiplied, the key colour fully clear.
CKelGdiHandle<HBITMAP> IconBitmap(int i)
{
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, kIcon.cx, -kIcon.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    CKelGdiHandle<HBITMAP> bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    auto* pixels = static_cast<DWORD*>(bits);
    for (int y = 0; bits && y < kIcon.cy; ++y) {
        for (int x = 0; x < kIcon.cx; ++x) {
            const auto [b, g, r] = IconPixel(i * kIcon.cx + x, kIcon.cy - 1 - y);
            const bool key = b == 0xFF && g == 0x00 && r == 0xFF;
            pixels[y * kIcon.cx + x] = key ? 0 : 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    return bitmap;
}

bool WriteResources(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    if (!WriteIcons(folder + "icons.bmp")) return false;
    std::ofstream menus(folder + "config.xml");
    menus << "<MENU_INFO><MENU name=\"BENCH\" xpstyle=\"true\">"
          << "<IMAGELIST image=\"" << folder << "icons.bmp\" cx=\"16\" cy=\"15\" maskcolor=\"#FF00FF\"/>"
          << "<POPUP name=\"ITEMS\" caption=\"Items\">";
    for (int i = 0; i < kItems; ++i)
        menus << "<ITEM name=\"I" << i << "\" caption=\"" << Caption(i) << "\" iconindex=\"" << i << "\"/>";
    menus << "</POPUP></MENU><MENU name=\"NOICONS\"><POPUP name=\"ITEMS\">";
    for (int i = 0; i < kItems; ++i) menus << "<ITEM name=\"I" << i << "\" caption=\"" << Caption(i) << "\"/>";
    menus << "</POPUP></MENU></MENU_INFO>";
    return static_cast<bool>(menus);
}

struct Figures {
    std::vector<double> buildMs;
    std::vector<double> bareMs;  // without icons
    std::vector<double> itemUs;
};

// Builds the owner-drawn popup, then measures and draws each item once.
bool OwnerDrawnRound(HDC dc, Figures& figures)
{
    const double start = KelBenchSeconds();
    XmlMenu* menu = XmlUISystem::Instance()->CreateMenu("BENCH.ITEMS");
    const double built = KelBenchSeconds();
    if (!menu || menu->GetRecordCount() != kItems) return false;
    for (int i = 0; i < kItems; ++i) {
        MEASUREITEMSTRUCT measure{};
        measure.CtlType = ODT_MENU;
        measure.itemData = reinterpret_cast<ULONG_PTR>(menu->GetRecord(i));
        menu->MeasureItem(&measure);
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_MENU;
        draw.itemState = i % 7 == 0 ? ODS_SELECTED : 0;
        draw.hwndItem = reinterpret_cast<HWND>(menu->GetSafeHmenu());
        draw.hDC = dc;
        draw.rcItem = {0, 0, static_cast<LONG>(measure.itemWidth), static_cast<LONG>(measure.itemHeight)};
        draw.itemData = measure.itemData;
        menu->DrawItem(&draw);
    }
    GdiFlush();
    const double drawn = KelBenchSeconds();
    XmlUISystem::Instance()->DestroyMenu(menu);
    const double bareStart = KelBenchSeconds();
    XmlMenu* bare = XmlUISystem::Instance()->CreateMenu("NOICONS.ITEMS");
    const double bareBuilt = KelBenchSeconds();
    if (!bare) return false;
    XmlUISystem::Instance()->DestroyMenu(bare);
    figures.bareMs.push_back((bareBuilt - bareStart) * 1e3);
    figures.buildMs.push_back((built - start) * 1e3);
    figures.itemUs.push_back((drawn - built) * 1e6 / kItems);
    return true;
}

// The same captions as plain string items; per item, the text measured and
// drawn with the menu font as the system does for such an item.
bool PlainRound(HDC dc, Figures& figures)
{
    const double start = KelBenchSeconds();
    const HMENU menu = CreatePopupMenu();
    for (int i = 0; i < kItems; ++i) AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(0x4001 + i), Caption(i).c_str());
    const double built = KelBenchSeconds();
    if (GetMenuItemCount(menu) != kItems) return false;
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const CKelGdiHandle<HFONT> font(CreateFontIndirectA(&metrics.lfMenuFont));
    const double measured = KelBenchSeconds();
    for (int i = 0; i < kItems; ++i) {
        char text[64];
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        CKelSelectObject select(dc, font.Get());
        RECT rect{0, 0, 0, 0};
        DrawTextA(dc, text, -1, &rect, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
        RECT item{0, 0, rect.right + 40, GetSystemMetrics(SM_CYMENU)};
        FillRect(dc, &item, GetSysColorBrush(COLOR_MENU));
        DrawTextA(dc, text, -1, &item, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS);
    }
    GdiFlush();
    const double drawn = KelBenchSeconds();
    DestroyMenu(menu);
    figures.buildMs.push_back((built - start) * 1e3);
    figures.bareMs.push_back((built - start) * 1e3);
    figures.itemUs.push_back((drawn - measured) * 1e6 / kItems);
    return true;
}

// Owner-drawn item draws while shown; none would make the figures void.
int g_shownDraws = 0;

// The owner of the shown popups: hands the owner-drawn items to their menu as
// a window of the module does, and ends the menu once it waits for input.
LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (msg == WM_MEASUREITEM) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
        CKelMenuObject* owner = measure->CtlType == ODT_MENU
                                    ? CKelMenuObject::FindItemOwner(CKelMenuObject::GetTrackingMenu(hwnd),
                                                                    measure->itemID, measure->itemData)
                                    : nullptr;
        if (owner) owner->MeasureItem(measure);
        return TRUE;
    }
    if (msg == WM_DRAWITEM) {
        auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lparam);
        if (draw->CtlType != ODT_MENU) return FALSE;
        if (CKelMenuObject* owner = CKelMenuObject::FromHandlePermanent(reinterpret_cast<HMENU>(draw->hwndItem))) {
            owner->DrawItem(draw);
            ++g_shownDraws;
        }
        return TRUE;
    }
    if (msg == WM_ENTERIDLE && wparam == MSGF_MENU) {
        EndMenu();
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wparam, lparam);
}

struct Shown {
    std::vector<double> totalMs;  // built, shown and destroyed
    std::vector<double> shownMs;  // from the track call to its return
};

bool ShowOwnerDrawn(HWND owner, const char* name, Shown& shown)
{
    const double start = KelBenchSeconds();
    XmlMenu* menu = XmlUISystem::Instance()->CreateMenu(name);
    if (!menu) return false;
    const double track = KelBenchSeconds();
    menu->TrackPopupMenu(TPM_RETURNCMD, 0, 0, owner);
    const double tracked = KelBenchSeconds();
    XmlUISystem::Instance()->DestroyMenu(menu);
    shown.shownMs.push_back((tracked - track) * 1e3);
    shown.totalMs.push_back((KelBenchSeconds() - start) * 1e3);
    return true;
}

bool ShowSystemDrawn(HWND owner, const std::vector<CKelGdiHandle<HBITMAP>>& icons, Shown& shown)
{
    const double start = KelBenchSeconds();
    const HMENU menu = CreatePopupMenu();
    for (int i = 0; i < kItems; ++i) {
        std::string caption = Caption(i);
        MENUITEMINFOA item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_ID | MIIM_STRING | MIIM_BITMAP;
        item.wID = static_cast<UINT>(0x4001 + i);
        item.dwTypeData = caption.data();
        item.hbmpItem = icons[static_cast<size_t>(i)].Get();
        InsertMenuItemA(menu, static_cast<UINT>(i), TRUE, &item);
    }
    if (GetMenuItemCount(menu) != kItems) return false;
    const double track = KelBenchSeconds();
    TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr);
    const double tracked = KelBenchSeconds();
    DestroyMenu(menu);
    shown.shownMs.push_back((tracked - track) * 1e3);
    shown.totalMs.push_back((KelBenchSeconds() - start) * 1e3);
    return true;
}

} // namespace

int main()
{
    const KelBenchScratch scratch("bench_menu");
    const std::string& folder = scratch.Path();
    if (!WriteResources(folder)) {
        std::fprintf(stderr, "cannot write the resources under %s\n", folder.c_str());
        return 1;
    }
    ModuleEnvironment::Instance()->Init(nullptr);
    XmlScript::Instance()->Init();
    Figures owner;
    Figures plain;
    bool measured = XmlScriptSystem::Instance()->Initialize(folder.c_str(), folder.c_str(), "config.xml") != 0;
    {
        CKelBitmapDC dc(nullptr, 400, 40);
        measured = measured && dc.Get();
        // Side by side, round after round, so both meet the same load.
        for (int round = 0; measured && round < kRounds; ++round)
            measured = OwnerDrawnRound(dc.Get(), owner) && PlainRound(dc.Get(), plain);
    }
    Shown ownerShown, bareShown, systemShown;
    if (measured) {
        std::vector<CKelGdiHandle<HBITMAP>> icons;
        for (int i = 0; i < kItems; ++i) icons.push_back(IconBitmap(i));
        const HWND owner = KelBenchPopup("BenchMenuOwner", 0, 0, 40, 40);
        SetWindowLongPtrA(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OwnerProc));
        for (int round = 0; measured && round < kRounds; ++round) {
            for (int turn = 0; measured && turn < 3; ++turn) {
                switch ((round + turn) % 3) {
                case 0: measured = ShowOwnerDrawn(owner, "BENCH.ITEMS", ownerShown); break;
                case 1: measured = ShowOwnerDrawn(owner, "NOICONS.ITEMS", bareShown); break;
                default: measured = ShowSystemDrawn(owner, icons, systemShown); break;
                }
            }
        }
        DestroyWindow(owner);
        measured = measured && g_shownDraws > 0;
    }
    XmlScript::Release();
    ModuleEnvironment::Release();
    if (!measured) {
        std::fprintf(stderr, "the menu could not be built from its definition or shown\n");
        return 1;
    }
    std::printf("%d items, medians of %d rounds          owner-drawn           plain    ratio\n", kItems, kRounds);
    KelBenchRatioRow("building with icons (ms)", owner.buildMs, plain.buildMs, 3);
    KelBenchRatioRow("building without icons (ms)", owner.bareMs, plain.bareMs, 3);
    KelBenchRatioRow("measure and draw, per item (us)", owner.itemUs, plain.itemUs, 3);
    std::printf("shown for real, until idle           owner-drawn   MIIM_BITMAP    ratio (goal <= 1.5)\n");
    KelBenchRatioRow("shown, with icons (ms)", ownerShown.shownMs, systemShown.shownMs);
    KelBenchRatioRow("built, shown, destroyed (ms)", ownerShown.totalMs, systemShown.totalMs);
    KelBenchRatioRow("the same without our icons (ms)", bareShown.totalMs, systemShown.totalMs);
    return 0;
}
