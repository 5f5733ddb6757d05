// A popup of 200 owner-drawn items with icons built by the menu system against
// a plain popup of the same 200 captions, side by side in one run: building,
// and per item the owner-drawn measure and draw against what the system does
// for a plain string item (measure and draw its text). Medians of several
// rounds.
#include "bench/KelBenchClock.h"
#include "module/ModuleEnvironment.h"
#include "module/XmlScript.h"
#include "ui/XmlMenu.h"
#include "ui/XmlUISystem.h"
#include "wnd/KelDC.h"
#include "xml/XmlScriptSystem.h"

#include <windows.h>

#include <algorithm>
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

// kItems icons side by side, each a colour of its own on a magenta corner.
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
            unsigned char* p = &pixels[static_cast<size_t>(y * row + x * 3)];
            const bool corner = x % kIcon.cx < 3 && y < 3;
            p[0] = corner ? 0xFF : static_cast<unsigned char>(x / kIcon.cx);
            p[1] = corner ? 0x00 : 0x80;
            p[2] = corner ? 0xFF : 0x40;
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    return static_cast<bool>(out);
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
    XmlScript::Release();
    ModuleEnvironment::Release();
    if (!measured) {
        std::fprintf(stderr, "the menu could not be built from its definition\n");
        return 1;
    }
    std::printf("%d items, medians of %d rounds          owner-drawn           plain    ratio\n", kItems, kRounds);
    KelBenchRatioRow("building with icons (ms)", owner.buildMs, plain.buildMs, 3);
    KelBenchRatioRow("building without icons (ms)", owner.bareMs, plain.bareMs, 3);
    KelBenchRatioRow("measure and draw, per item (us)", owner.itemUs, plain.itemUs, 3);
    return 0;
}
