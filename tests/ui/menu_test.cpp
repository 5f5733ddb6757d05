// Owner-drawn menus built from MENU_INFO: the menus and items they make, what
// items measure and draw in both looks, icons, ownership of sub-menus and of
// the menus the UI system hands out.
#include "tests/images/image_test_support.h"
#include "tests/support/CodePage.h"
#include "tests/support/Pump.h"
#include "tests/ui/UITestSupport.h"
#include "ui/XmlMenu.h"
#include "ui/XmlUISystem.h"
#include "ui/XmlWnd.h"
#include "xml/XmlIDGenerator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

const auto* const g_environment = testing::AddGlobalTestEnvironment(new ModuleEnvironmentScope);

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// Icons of 16 x 20, red then green, inside a two-pixel magenta border; the
// file's path.
std::string WriteIcons()
{
    return WriteBmp("menu_icons.bmp", 32, 20, [](int x, int y) {
        const int u = x % 16;
        if (u < 2 || u >= 14 || y < 2 || y >= 18) return RGB(255, 0, 255);
        return x < 16 ? kRed : RGB(0, 255, 0);
    });
}

const char* const kMenus = R"(<MENU_INFO>
    <MENU name="XP" xpstyle="true">
        <COLORS menu="#FFFFFF" window="#00FF00" face3d="#C0C0C0" highlight="#0000FF" menutext="#000000"
                shadow3d="#808080" highlight3d="#FFFFFF" graytext="#808080"/>
        <IMAGELIST image="ICONS" cx="16" cy="20" maskcolor="#FF00FF"/>
        <POPUP name="FILE" caption="File" iconindex="1">
            <ITEM name="CHECK" caption="Check" flag="MF_CHECKED"/>
            <ITEM name="RADIO" caption="Radio" flag="MF_RADIOCHECK"/>
            <ITEM name="SEP" flag="MF_SEPARATOR"/>
            <ITEM name="ICON" caption="Icon&#9;Ctrl+I" iconindex="0"/>
            <ITEM name="GREY" caption="Grey" flag="MF_GRAYED" iconindex="0"/>
            <ITEM name="FAR" caption="Far" iconindex="7"/>
            <ITEM name="DEF" caption="Default" flag="MF_DEFAULTITEM"/>
            <POPUP name="SUB" caption="Sub" iconindex="1"><ITEM name="DEEP" caption="Deep"/></POPUP>
        </POPUP>
        <ITEM name="HELP" caption="Help"/>
    </MENU>
    <MENU name="CLASSIC">
        <COLORS menu="#FFFF00" menutext="#000000" highlight="#0000FF" highlighttext="#FFFFFF"
                face3d="#C0C0C0" shadow3d="#808080" highlight3d="#FFFFFF"/>
        <POPUP name="POP"><ITEM name="ONE" caption="One" flag="MF_CHECKED" iconindex="0"/></POPUP>
    </MENU>
    <POPUP name="LOOSE" caption="Loose"><ITEM name="ALONE" caption="Alone"/></POPUP>
</MENU_INFO>)";

XmlUISystem* Menus()
{
    return XmlUISystem::Instance();
}

UINT IdOf(const char* name)
{
    return XmlIDGenerator::Instance()->FindID(name);
}

class MenuBuildTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        std::string menus = kMenus;
        menus.replace(menus.find("ICONS"), 5, WriteIcons());
        ASSERT_EQ(LoadText(menus), 1);
    }

    // Measures the record's item as its window would.
    static SIZE Measure(CKelMenu& menu, int position)
    {
        MEASUREITEMSTRUCT measure{};
        measure.CtlType = ODT_MENU;
        measure.itemData = reinterpret_cast<ULONG_PTR>(menu.GetRecord(position));
        menu.MeasureItem(&measure);
        return {static_cast<LONG>(measure.itemWidth), static_cast<LONG>(measure.itemHeight)};
    }

    // Draws the item into a fresh DIB of the given size filled with white.
    static std::unique_ptr<Dib> Draw(CKelMenu& menu, int position, SIZE size, UINT state = 0)
    {
        auto dib = std::make_unique<Dib>(size.cx, size.cy);
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_MENU;
        draw.itemState = state;
        draw.hwndItem = reinterpret_cast<HWND>(menu.GetSafeHmenu());
        draw.hDC = dib->Dc();
        draw.rcItem = {0, 0, size.cx, size.cy};
        draw.itemData = reinterpret_cast<ULONG_PTR>(menu.GetRecord(position));
        menu.DrawItem(&draw);
        GdiFlush();
        return dib;
    }

    static int Count(const Dib& dib, COLORREF colour, RECT area)
    {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) n += dib.Pixel(x, y) == colour;
        return n;
    }
};

TEST_F(MenuBuildTest, NamesGiveMenusOfTheirSubtree)
{
    struct {
        const char* name;
        bool built;
        int items;
    } const cases[] = {
        {"XP", true, 2},     {"XP.FILE", true, 8},       {"XP.FILE.SUB", true, 1}, {"LOOSE", true, 1},
        {"XP.FILE.ICON", false, 0}, {"NOWHERE", false, 0}, {"", false, 0},
    };
    for (const auto& c : cases) {
        XmlMenu* menu = Menus()->CreateMenu(c.name);
        ASSERT_EQ(menu != nullptr, c.built) << c.name;
        if (!menu) continue;
        EXPECT_EQ(GetMenuItemCount(menu->GetSafeHmenu()), c.items) << c.name;
        EXPECT_EQ(menu->GetRecordCount(), c.items) << c.name;
    }
    EXPECT_EQ(Menus()->CreateMenu(nullptr), nullptr);

    // Items carry the ids of their full names; popups own their sub-menus.
    XmlMenu* file = Menus()->CreateMenu("XP.FILE");
    EXPECT_EQ(GetMenuItemID(file->GetSafeHmenu(), 0), IdOf("XP.FILE.CHECK"));
    EXPECT_EQ(GetMenuItemID(file->GetSafeHmenu(), 3), IdOf("XP.FILE.ICON"));
    EXPECT_EQ(file->GetSubMenuCount(), 1);
    const HMENU sub = GetSubMenu(file->GetSafeHmenu(), 7);
    ASSERT_TRUE(sub);
    EXPECT_EQ(GetMenuItemID(sub, 0), IdOf("XP.FILE.SUB.DEEP"));
    EXPECT_NE(CKelMenuObject::FromHandlePermanent(sub), nullptr);
}

// Captions are text of the system code page: its letters (Hangul under 949,
// accented Latin under 1252) draw as themselves, eight "\xE9" under 1252 are
// eight e-acute (as wide as eight e), and a lone lead byte at the end is left out.
TEST_F(MenuBuildTest, CaptionsShowTheCodePageAndNoHalfCharacter)
{
    XmlMenu* menu = Menus()->CreateMenu("LOOSE");
    ASSERT_TRUE(menu);
    // Each caption a new item of its own, measured and drawn as its window would.
    const auto added = [&](const std::string& caption) {
        const UINT id = 900 + static_cast<UINT>(menu->GetRecordCount());
        EXPECT_TRUE(menu->AppendItem(caption.c_str(), 0, id, -1));
        return menu->GetRecordCount() - 1;
    };
    const auto width = [&](const std::string& caption) { return Measure(*menu, added(caption)).cx; };
    const auto drawn = [&](const std::string& caption) {
        return Draw(*menu, added(caption), SIZE{120, 24})->Bytes();
    };
    ExpectCodePageText(drawn, "a menu item");
    ExpectCodePageWidths(width, "a menu item");
}

TEST_F(MenuBuildTest, ItemStatesFollowTheirFlags)
{
    XmlMenu* file = Menus()->CreateMenu("XP.FILE");
    ASSERT_TRUE(file);
    const HMENU menu = file->GetSafeHmenu();
    struct {
        int position;
        UINT state;
        UINT type;
    } const cases[] = {
        {0, MFS_CHECKED, MFT_OWNERDRAW},
        {1, MFS_CHECKED, MFT_OWNERDRAW | MFT_RADIOCHECK},
        {3, 0, MFT_OWNERDRAW},
        {4, MF_GRAYED, MFT_OWNERDRAW},
        {6, MFS_DEFAULT, MFT_OWNERDRAW},
    };
    for (const auto& c : cases) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE | MIIM_FTYPE | MIIM_DATA;
        ASSERT_TRUE(GetMenuItemInfoA(menu, static_cast<UINT>(c.position), TRUE, &info)) << c.position;
        EXPECT_EQ(info.fState & (MFS_CHECKED | MFS_GRAYED | MFS_DEFAULT), c.state) << c.position;
        EXPECT_EQ(info.fType & (MFT_OWNERDRAW | MFT_RADIOCHECK | MFT_SEPARATOR), c.type) << c.position;
        EXPECT_EQ(info.dwItemData, reinterpret_cast<ULONG_PTR>(file->GetRecord(c.position))) << c.position;
    }
    EXPECT_EQ(GetMenuDefaultItem(menu, TRUE, 0), 6u);
    EXPECT_EQ(file->GetRecord(2)->flags & (MF_SEPARATOR | MF_OWNERDRAW), static_cast<UINT>(MF_SEPARATOR | MF_OWNERDRAW));
    // Icons by index; one past the strip gives none.
    EXPECT_EQ(file->GetRecord(3)->imageIndex, 0);
    EXPECT_EQ(file->GetRecord(5)->imageIndex, -1);
    EXPECT_EQ(file->GetRecord(7)->imageIndex, 1);
    EXPECT_EQ(file->GetRecord(3)->text, L"Icon\tCtrl+I");
}

TEST_F(MenuBuildTest, ItemsMeasureByLookAndIconSize)
{
    XmlMenu* file = Menus()->CreateMenu("XP.FILE");
    ASSERT_TRUE(file);
    const int bar = GetSystemMetrics(SM_CYMENU);
    CKelMenuSettings& settings = CKelMenuSettings::Get();
    EXPECT_EQ(settings.look, MENU_LOOK_XP);
    EXPECT_EQ(settings.imageSize.cx, 16);
    EXPECT_EQ(settings.imageSize.cy, 20);
    const SIZE xpItem = Measure(*file, 0);
    EXPECT_EQ(xpItem.cy, std::max(bar, 20 + 7));
    EXPECT_EQ(Measure(*file, 2).cy, 3);
    EXPECT_EQ(Measure(*file, 2).cx, 0);
    // The accelerator widens its item beyond the caption alone.
    EXPECT_GT(Measure(*file, 3).cx, Measure(*file, 5).cx + 12);

    // The classic look: another padding and width rule on the same text.
    settings.look = MENU_LOOK_CLASSIC;
    const SIZE classicItem = Measure(*file, 0);
    EXPECT_EQ(classicItem.cy, std::max(bar, 20 + 4));
    EXPECT_EQ(xpItem.cx - classicItem.cx, (16 + 7 + 8) - (2 * 16 - 1));
    EXPECT_EQ(Measure(*file, 2).cy, std::max((4 + 20) / 2, bar / 2));
    settings.look = MENU_LOOK_XP;
}

TEST_F(MenuBuildTest, NewerLookDrawsCellsMarksSeparatorsAndIcons)
{
    XmlMenu* file = Menus()->CreateMenu("XP.FILE");
    ASSERT_TRUE(file);
    const SIZE item{120, 27};
    const int column = 16 + 7;
    const RECT cell{1, 1, column - 1, item.cy - 1};
    const RECT inside{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};

    // Checked: a framed cell with a mark; the check and the radio differ.
    const auto check = Draw(*file, 0, item, ODS_CHECKED);
    const auto radio = Draw(*file, 1, item, ODS_CHECKED);
    EXPECT_EQ(check->Pixel(cell.left, cell.top), kBlue);
    EXPECT_EQ(check->Pixel(cell.right - 1, cell.bottom - 1), kBlue);
    EXPECT_EQ(check->Pixel(cell.left + 2, cell.top + 2), CKelMenu::Lighten(kBlue, 0.85));
    const int cx = (cell.left + cell.right) / 2, cy = (cell.top + cell.bottom) / 2;
    EXPECT_EQ(check->Pixel(cx + 3, cy - 3), kBlack) << "the tick's long stroke";
    EXPECT_NE(radio->Pixel(cx + 3, cy - 3), kBlack);
    EXPECT_EQ(radio->Pixel(cx, cy), kBlack) << "the dot";
    EXPECT_GT(Count(*check, kBlack, inside), 0);
    EXPECT_EQ(Count(*check, kBlack, {0, 0, column, item.cy}), Count(*check, kBlack, inside))
        << "the mark stays in its cell";
    // Unchecked, the column is plain and the row white but for the text.
    const auto plain = Draw(*file, 6, item);
    EXPECT_EQ(Count(*plain, kBlack, {0, 0, column, item.cy}), 0);
    EXPECT_EQ(plain->Pixel(1, 1), CKelMenu::Lighten(RGB(192, 192, 192), 0.4));
    EXPECT_EQ(plain->Pixel(item.cx - 2, 1), CKelMenu::Darken(kWhite, 0.02));

    // The separator: a line in its middle row, right of the column.
    const auto separator = Draw(*file, 2, {120, 3});
    EXPECT_EQ(separator->Pixel(60, 1), CKelMenu::Lighten(RGB(128, 128, 128), 0.25));
    EXPECT_EQ(separator->Pixel(60, 0), CKelMenu::Darken(kWhite, 0.02));

    // The icon, its magenta border transparent; embossed when disabled.
    const auto icon = Draw(*file, 3, item);
    const int left = (column - 16) / 2, top = (item.cy - 20) / 2;
    EXPECT_EQ(icon->Pixel(left + 8, top + 10), kRed);
    EXPECT_EQ(Count(*icon, RGB(255, 0, 255), {0, 0, column, item.cy}), 0);
    const auto grey = Draw(*file, 4, item, ODS_GRAYED);
    EXPECT_EQ(Count(*grey, kRed, {0, 0, column, item.cy}), 0);
    EXPECT_EQ(grey->Pixel(left + 8, top + 10), RGB(128, 128, 128)) << "shadow over the shape";
    // Selected: a light fill in a highlight frame.
    const auto selected = Draw(*file, 6, item, ODS_SELECTED);
    EXPECT_EQ(selected->Pixel(1, 1), kBlue);
    EXPECT_EQ(selected->Pixel(item.cx - 3, 3), CKelMenu::Lighten(kBlue, 0.7));
}

// The text after a tab is the accelerator: drawn right-aligned at the far
// end of the item, apart from the caption, in both looks.
TEST_F(MenuBuildTest, AcceleratorIsDrawnAtTheFarEnd)
{
    XmlMenu* file = Menus()->CreateMenu("XP.FILE");
    ASSERT_TRUE(file);
    const SIZE item{240, 27};
    // The first and last columns of black ink.
    const auto inkSpan = [&](const Dib& dib) {
        std::pair<int, int> span{-1, -1};
        for (int x = 0; x < item.cx; ++x) {
            if (Count(dib, kBlack, {x, 0, x + 1, item.cy}) == 0) continue;
            if (span.first < 0) span.first = x;
            span.second = x;
        }
        return span;
    };
    CKelMenuSettings& settings = CKelMenuSettings::Get();
    for (const int look : {MENU_LOOK_XP, MENU_LOOK_CLASSIC}) {
        SCOPED_TRACE(look);
        settings.look = look;
        const auto plain = inkSpan(*Draw(*file, 5, item));           // "Far"
        const auto accelerated = inkSpan(*Draw(*file, 3, item));     // "Icon\tCtrl+I"
        ASSERT_GE(plain.first, 0);
        EXPECT_LT(plain.second, item.cx / 3) << "a caption alone stays at the left";
        EXPECT_GT(accelerated.second, item.cx - 16) << "the accelerator ends at the far end";
        EXPECT_EQ(Count(*Draw(*file, 3, item), kBlack, {item.cx / 3, 0, item.cx / 2, item.cy}), 0)
            << "caption and accelerator apart";
    }
    settings.look = MENU_LOOK_XP;
}

// A caption measures as it draws: in an item exactly as wide as measured
// (a system may add nothing to it) the caption shows whole, the same ink as
// in a wide item, in both looks.
TEST_F(MenuBuildTest, CaptionsFitTheWidthTheyMeasure)
{
    XmlMenu* file = Menus()->CreateMenu("XP.FILE");
    ASSERT_TRUE(file);
    CKelMenuSettings& settings = CKelMenuSettings::Get();
    for (const int look : {MENU_LOOK_XP, MENU_LOOK_CLASSIC}) {
        SCOPED_TRACE(look);
        settings.look = look;
        for (const int position : {0, 5, 6}) {  // "Check", "Far", "Default" (bold)
            SCOPED_TRACE(position);
            const UINT state = position == 6 ? ODS_DEFAULT : 0;
            const SIZE measured = Measure(*file, position);
            const auto exact = Draw(*file, position, measured, state);
            const auto wide = Draw(*file, position, {measured.cx + 100, measured.cy}, state);
            for (int x = 0; x < measured.cx; ++x) {
                EXPECT_EQ(Count(*exact, kBlack, {x, 0, x + 1, measured.cy}), Count(*wide, kBlack, {x, 0, x + 1, measured.cy}))
                    << "column " << x << " of " << measured.cx;
            }
        }
    }
    settings.look = MENU_LOOK_XP;
}

TEST_F(MenuBuildTest, LastBuildDecidesTheLookAndIconsStayWithTheirMenu)
{
    XmlMenu* file = Menus()->CreateMenu("XP.FILE");
    XmlMenu* classic = Menus()->CreateMenu("CLASSIC.POP");
    ASSERT_TRUE(file && classic);
    EXPECT_EQ(CKelMenuSettings::Get().look, MENU_LOOK_CLASSIC);
    // No image list of its own: index 0 shows nothing, not the other's icon.
    EXPECT_FALSE(classic->GetImages());
    EXPECT_EQ(classic->GetRecord(0)->imageIndex, -1);
    const SIZE item{120, 27};
    const auto one = Draw(*classic, 0, item, ODS_CHECKED);
    EXPECT_EQ(Count(*one, kRed, {0, 0, item.cx, item.cy}), 0);
    EXPECT_EQ(one->Pixel(item.cx - 2, 1), kYellow);
    const auto lit = Draw(*classic, 0, item, ODS_SELECTED);
    EXPECT_EQ(lit->Pixel(item.cx - 2, 1), kBlue);
    // The earlier menu keeps its icons but now draws in the classic look too.
    const auto icon = Draw(*file, 3, item);
    EXPECT_EQ(Count(*icon, kRed, {0, 0, 30, item.cy}), 12 * 16);
    EXPECT_EQ(icon->Pixel(item.cx - 2, 1), CKelMenuSettings::Get().colours[MENU_COLOR_MENU]);
    EXPECT_NE(icon->Pixel(item.cx - 2, 1), CKelMenu::Darken(kWhite, 0.02));
}

TEST_F(MenuBuildTest, UnattachedPopupBuildsWithTheDefaults)
{
    CKelMenuSettings::Get().look = MENU_LOOK_CLASSIC;
    XmlMenu* loose = Menus()->CreateMenu("LOOSE");
    ASSERT_TRUE(loose);
    EXPECT_EQ(CKelMenuSettings::Get().look, MENU_LOOK_XP);
    EXPECT_EQ(CKelMenuSettings::Get().colours, XmlMenuContainer::DefaultColors());
    EXPECT_FALSE(loose->GetImages());
}

TEST_F(MenuBuildTest, SubMenusComeFromTheChildNodesNotFromTheirNames)
{
    // A later MENU registered under the popup's full name replaces the entry
    // but not the tree the popup belongs to.
    scratch_.Write("again.xml", R"(<MENU_INFO><MENU name="XP.FILE.SUB"><ITEM name="OTHER"/>
                                   <ITEM name="MORE"/></MENU></MENU_INFO>)");
    ASSERT_EQ(Scripts()->Initialize(scratch_.Path().c_str(), scratch_.Path().c_str(), "again.xml"), 1);
    XmlMenu* file = Menus()->CreateMenu("XP.FILE");
    ASSERT_TRUE(file);
    const HMENU sub = GetSubMenu(file->GetSafeHmenu(), 7);
    ASSERT_EQ(GetMenuItemCount(sub), 1);
    EXPECT_EQ(GetMenuItemID(sub, 0), IdOf("XP.FILE.SUB.DEEP"));
}

TEST_F(MenuBuildTest, MenusLiveUntilDestroyedOrReleasedWithTheirSubMenus)
{
    XmlMenu* first = Menus()->CreateMenu("XP.FILE");
    XmlMenu* second = Menus()->CreateMenu("XP.FILE");
    ASSERT_TRUE(first && second);
    ASSERT_NE(first, second);
    const HMENU firstHandle = first->GetSafeHmenu();
    const HMENU firstSub = GetSubMenu(firstHandle, 7);
    const HMENU secondHandle = second->GetSafeHmenu();
    EXPECT_EQ(Menus()->GetMenuCount(), 2u);

    EXPECT_EQ(Menus()->DestroyMenu(first), 1);
    EXPECT_EQ(Menus()->DestroyMenu(first), 0);
    EXPECT_EQ(Menus()->DestroyMenu(nullptr), 0);
    EXPECT_FALSE(IsMenu(firstHandle));
    EXPECT_FALSE(IsMenu(firstSub));
    EXPECT_EQ(CKelMenuObject::FromHandlePermanent(firstSub), nullptr);
    EXPECT_TRUE(IsMenu(secondHandle));

    XmlUISystem::Release();
    EXPECT_FALSE(IsMenu(secondHandle));
}

TEST_F(MenuBuildTest, AThousandMenusLeaveNoObjectsBehind)
{
    // Warm-up: the menu fonts and the tree's icon strip are made once.
    Menus()->DestroyMenu(Menus()->CreateMenu("XP.FILE"));
    // Wine answers 0 for both counts; the menus and icon strips checked one
    // by one below hold there too.
    const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const DWORD user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    std::vector<HMENU> handles;
    std::vector<std::weak_ptr<const CKelMenuImages>> strips;
    for (int i = 0; i < 1000; ++i) {
        XmlMenu* menu = Menus()->CreateMenu(i % 2 ? "XP.FILE" : "CLASSIC.POP");
        ASSERT_TRUE(menu);
        handles.push_back(menu->GetSafeHmenu());
        for (int k = 0; k < GetMenuItemCount(menu->GetSafeHmenu()); ++k)
            if (HMENU sub = GetSubMenu(menu->GetSafeHmenu(), k)) handles.push_back(sub);
        if (menu->GetImages()) strips.push_back(menu->GetImages());
        ASSERT_EQ(Menus()->DestroyMenu(menu), 1);
    }
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdi);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), user);
    EXPECT_EQ(Menus()->GetMenuCount(), 0u);
    EXPECT_EQ(handles.size(), 1500u);
    for (HMENU handle : handles) ASSERT_FALSE(IsMenu(handle));
    // One strip for the tree, kept by the menu system alone.
    EXPECT_EQ(strips.size(), 500u);
    for (const auto& strip : strips) ASSERT_EQ(strip.lock(), strips.front().lock());
    EXPECT_EQ(strips.front().use_count(), 1);
}

TEST(MenuItems, IdsBeyondSixteenBitsAndEmptyMenusAreRefused)
{
    CKelMenu menu;
    EXPECT_FALSE(menu.AppendItem("none yet", 0, 1, -1));
    ASSERT_TRUE(menu.CreatePopupMenu());
    EXPECT_FALSE(menu.AppendItem("too big", 0, 0x10000, -1));
    EXPECT_TRUE(menu.AppendItem("largest", 0, 0xFFFF, -1));
    // Id 0: a separator whatever the flags; popups only through AppendSubMenu.
    EXPECT_TRUE(menu.AppendItem("zero", MF_CHECKED | MF_POPUP, 0, -1));
    EXPECT_EQ(menu.GetRecordCount(), 2);
    EXPECT_EQ(menu.GetRecord(1)->flags, static_cast<UINT>(MF_SEPARATOR | MF_OWNERDRAW));
    EXPECT_FALSE(menu.AppendSubMenu(nullptr, "none", 0, -1));
    EXPECT_FALSE(menu.AppendSubMenu(std::make_unique<CKelMenu>(), "no handle", 0, -1));
    EXPECT_EQ(GetMenuItemCount(menu.GetSafeHmenu()), 2);
    EXPECT_EQ(menu.GetRecord(2), nullptr);
    EXPECT_EQ(menu.GetRecord(-1), nullptr);
}

TEST(MenuItems, LightenAndDarkenMoveChannelsByTheFraction)
{
    struct {
        COLORREF c;
        double f;
        COLORREF lighter;
        COLORREF darker;
    } const cases[] = {
        {RGB(0, 100, 255), 0.5, RGB(127, 177, 255), RGB(0, 50, 127)},
        {RGB(10, 20, 30), 1.0, RGB(255, 255, 255), RGB(0, 0, 0)},
        {RGB(10, 20, 30), 0.0, RGB(10, 20, 30), RGB(10, 20, 30)},
        {RGB(10, 20, 30), -0.5, RGB(10, 20, 30), RGB(10, 20, 30)},
        {RGB(10, 20, 30), 1.5, RGB(10, 20, 30), RGB(10, 20, 30)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CKelMenu::Lighten(c.c, c.f), c.lighter) << c.f;
        EXPECT_EQ(CKelMenu::Darken(c.c, c.f), c.darker) << c.f;
    }
}

class MenuIdTest : public UITest {};

// A menu takes at most kMaxItems items: one more and the build appends
// nothing (the system's append would take time growing with the square of
// the count), at any level.
TEST_F(MenuIdTest, MenusOfTooManyItemsAreNotBuilt)
{
    const auto items = [](size_t count) {
        std::string text;
        for (size_t i = 0; i < count; ++i) text += "<ITEM name=\"I" + std::to_string(i) + "\" caption=\"x\"/>";
        return text;
    };
    ASSERT_EQ(LoadText("<MENU_INFO><POPUP name=\"FULL\">" + items(XmlMenu::kMaxItems) + "</POPUP>" +
                       "<POPUP name=\"OVER\">" + items(XmlMenu::kMaxItems + 1) + "</POPUP>" +
                       "<POPUP name=\"DEEP\"><POPUP name=\"SUB\">" + items(XmlMenu::kMaxItems + 1) +
                       "</POPUP></POPUP></MENU_INFO>"),
              1);
    const XmlMenu* full = Menus()->CreateMenu("FULL");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->GetRecordCount(), static_cast<int>(XmlMenu::kMaxItems));
    EXPECT_EQ(Menus()->CreateMenu("OVER"), nullptr);
    EXPECT_EQ(Menus()->CreateMenu("DEEP"), nullptr);
    EXPECT_EQ(Menus()->GetMenuCount(), 1u);
}


TEST_F(MenuIdTest, NamesWithoutAnIdFailTheLoadAndTheBuild)
{
    // Every id up to 0xFFFF taken: a new name gets none, and the load stops
    // at it saying why, instead of leaving nodes whose COMMAND never comes.
    XmlIDGenerator* ids = XmlIDGenerator::Instance();
    for (UINT i = XmlIDGenerator::kFirstID; i <= XmlIDGenerator::kLastID; ++i)
        ids->CreateID(("filler" + std::to_string(i)).c_str());
    struct {
        const char* text;
        const char* refused;
    } const cases[] = {
        {R"(<MENU_INFO><POPUP name="filler16385"><ITEM name="A" caption="A"/></POPUP></MENU_INFO>)", "filler16385.A"},
        {R"(<MENU_INFO><POPUP name="SEPS"><ITEM name="T" flag="MF_SEPARATOR"/></POPUP></MENU_INFO>)", "SEPS"},
        {R"(<GUI_INFO><CONTAINER name="filler16386" type="CTRL_TYPE_NORMAL">
                <CONTROL name="B" type="CTRL_TYPE_BUTTON"/></CONTAINER></GUI_INFO>)", "filler16386.B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        RecordingObserver observer;
        Scripts()->SetObserver(&observer);
        EXPECT_EQ(LoadText(c.text), 0);
        Scripts()->SetObserver(nullptr);
        ASSERT_EQ(observer.failures.size(), 1u);
        EXPECT_NE(observer.failures[0].reason.find(std::string("no command id left for \"") + c.refused + "\""),
                  std::string::npos)
            << observer.failures[0].reason;
    }
    // The popup that loaded before the refusal holds no item without an id
    // (it would turn into a separator), and what was refused is not there.
    const XmlMenu* loaded = Menus()->CreateMenu("filler16385");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetRecordCount(), 0);
    EXPECT_EQ(Menus()->CreateMenu("SEPS"), nullptr);
}

// A popup the application tracks itself, on a window made from a definition:
// its items are measured by the menu holding them, and Down+Enter from
// another thread choose the first.
TEST_F(MenuBuildTest, PopupTrackedByTheApplicationIsMeasuredAndChosen)
{
    ASSERT_EQ(LoadGui(R"(<CONTAINER name="Owner" type="CTRL_TYPE_NORMAL" style="WS_POPUP|WS_VISIBLE">
                            <COORD x="300" y="300" cx="100" cy="100"/></CONTAINER>)"),
              1);
    XmlWnd* window = XmlUISystem::Instance()->CreateWindowByName("Owner", nullptr, nullptr);
    ASSERT_TRUE(window);
    const HWND owner = window->GetHwnd();
    XmlMenu* file = Menus()->CreateMenu("XP.FILE");
    ASSERT_TRUE(file);
    SetForegroundWindow(owner);
    std::thread keys([] {
        // Waits for the popup, then presses Down and Enter.
        const ULONGLONG deadline = GetTickCount64() + 5000;
        while (!FindWindowA("#32768", nullptr) && GetTickCount64() < deadline) Sleep(20);
        INPUT inputs[4] = {};
        const WORD vks[] = {VK_DOWN, VK_DOWN, VK_RETURN, VK_RETURN};
        for (int i = 0; i < 4; ++i) {
            inputs[i].type = INPUT_KEYBOARD;
            inputs[i].ki.wVk = vks[i];
            inputs[i].ki.dwFlags = i % 2 ? KEYEVENTF_KEYUP : 0;
        }
        SendInput(4, inputs, sizeof(INPUT));
    });
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(file->GetSafeHmenu(), TPM_RETURNCMD, 310, 310, 0, owner, nullptr));
    keys.join();
    EXPECT_EQ(chosen, IdOf("XP.FILE.CHECK"));
    RECT rect{};
    ASSERT_TRUE(GetMenuItemRect(owner, file->GetSafeHmenu(), 0, &rect));
    EXPECT_EQ(rect.bottom - rect.top, std::max(GetSystemMetrics(SM_CYMENU), 27));
    DestroyWindow(owner);
    PumpMessages();
}

} // namespace
