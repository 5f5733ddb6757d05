// Menu objects of the window layer: the handle map and ownership, owner-drawn
// items reaching their object (menu bar, tracked popups, nested sub-menus),
// and the measuring hook of windows made from descriptors.
#include "tests/support/MessageLog.h"
#include "tests/support/Pump.h"
#include "tests/ui/UITestSupport.h"
#include "tests/wnd/wnd_test_support.h"
#include "ui/XmlCustomObjectCreator.h"
#include "ui/XmlNormalWnd.h"
#include "ui/XmlUIFactory.h"
#include "wnd/KelMenu.h"
#include "wnd/KelWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Every measured item gets this fixed size.
constexpr UINT kItemWidth = 40;
constexpr UINT kItemHeight = 18;

// Logs the items it measures and draws; measuring may run a step.
class RecordingMenu : public CKelMenuObject {
public:
    MessageLog log;
    // Runs after the size is filled in. The nested test uses it to start a second tracking from
    // inside measuring.
    std::function<void()> onMeasure;

    void MeasureItem(MEASUREITEMSTRUCT* measure) override
    {
        log.Add(nullptr, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(measure));
        measure->itemWidth = kItemWidth;
        measure->itemHeight = kItemHeight;
        if (onMeasure) onMeasure();
    }
    // Both handlers log the struct pointer as lparam. Measured and Drew then match those entries
    // by message and item id through Item.
    void DrawItem(DRAWITEMSTRUCT* draw) override { log.Add(nullptr, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(draw)); }

    bool Measured(UINT id) const { return log.Contains(Item(WM_MEASUREITEM, id)); }
    bool Drew(UINT id) const { return log.Contains(Item(WM_DRAWITEM, id)); }
    // Counts measures of any item id.
    size_t MeasureCount() const { return log.Count({WM_MEASUREITEM}); }

private:
    static MessageEntry Item(UINT msg, UINT id)
    {
        // The entry is matched on message and item id only.
        MessageEntry entry(msg, seq::id);
        entry.id = id;
        return entry;
    }
};

ULONG_PTR DataOf(UINT id)
{
    // Each id gets its own item data. Lookups that need id and data to agree can then be told from
    // lookups by id alone.
    return 0x10000 + id;
}

// Appends owner-drawn items whose item data is DataOf(id).
void AppendItems(CKelMenuObject& menu, std::initializer_list<UINT> ids)
{
    // With MF_OWNERDRAW, the pointer argument is stored as item data, not as text. An ASSERT
    // failing here returns from AppendItems only, but the test is still marked failed.
    for (UINT id : ids)
        ASSERT_TRUE(menu.AppendMenu(MF_OWNERDRAW, id, reinterpret_cast<LPCSTR>(DataOf(id))));
}

// A layer window that measures menu items through the objects that own them,
// as the windows made from descriptors do, and notes which popup was tracked
// for it at each measure.
class MenuHost : public CKelWindow {
public:
    // One entry per WM_MEASUREITEM; null when no popup was tracked for this window.
    std::vector<HMENU> trackedAtMeasure;

    BOOL Create() { return CKelWindow::Create(kTestClass, "menus", WS_OVERLAPPEDWINDOW, 0, TestRect(), nullptr); }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override
    {
        if (msg != WM_MEASUREITEM) return CKelWindow::WindowProc(msg, wparam, lparam);
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
        // The route: first the popup tracked for this window, otherwise the menu bar. The owner is
        // then found by both item id and item data.
        HMENU menu = CKelMenuObject::GetTrackingMenu(GetSafeHwnd());
        trackedAtMeasure.push_back(menu);
        if (!menu) menu = GetMenu(GetSafeHwnd());
        if (CKelMenuObject* owner = CKelMenuObject::FindItemOwner(menu, measure->itemID, measure->itemData))
            owner->MeasureItem(measure);
        // TRUE is returned whether or not an owner was found.
        return TRUE;
    }
};

// Ends menu loops from inside them, so tracking never waits for input; it
// keeps ticking until the outermost tracking returns, ending nested loops too.
void CALLBACK EndMenuTimer(HWND, UINT, UINT_PTR, DWORD)
{
    // The timer keeps firing every 50 until TrackBriefly kills it, so it also ends tracking loops
    // opened inside the outer one.
    EndMenu();
}

BOOL TrackBriefly(CKelMenuObject& menu, HWND hwnd)
{
    SetTimer(hwnd, 1, 50, &EndMenuTimer);
    // With TPM_RETURNCMD, the result is the chosen command, 0 when the menu ends without a choice.
    // TPM_NONOTIFY keeps the menu's notifications from reaching hwnd.
    const BOOL result = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, 20, 20, hwnd);
    KillTimer(hwnd, 1);
    return result;
}

class MenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(CKelWindow::RegisterWindowClass(kTestClass)); }
    void TearDown() override { PumpMessages(); }
};

TEST_F(MenuTest, ObjectOwnsItsMenuAndTheMapKnowsOnlyAttachedObjects)
{
    HMENU created = nullptr;
    {
        CKelMenuObject menu;
        // The object holds no menu yet, so appending fails.
        EXPECT_FALSE(menu.AppendMenu(MF_STRING, 1, "none yet"));
        ASSERT_TRUE(menu.CreatePopupMenu());
        created = menu.GetSafeHmenu();
        EXPECT_EQ(CKelMenuObject::FromHandlePermanent(created), &menu);
        // A second menu is refused while the object holds one.
        EXPECT_FALSE(menu.CreateMenu());
        EXPECT_TRUE(menu.AppendMenu(MF_STRING, 1, "item"));
        EXPECT_EQ(GetMenuItemCount(created), 1);
    }
    // Deleting the object destroyed its menu and removed it from the map.
    EXPECT_FALSE(IsMenu(created));
    EXPECT_EQ(CKelMenuObject::FromHandlePermanent(created), nullptr);

    // Detached, the menu outlives the object and belongs to nobody.
    HMENU kept = nullptr;
    {
        CKelMenuObject menu;
        ASSERT_TRUE(menu.CreateMenu());
        kept = menu.Detach();
        EXPECT_EQ(menu.GetSafeHmenu(), nullptr);
        EXPECT_EQ(CKelMenuObject::FromHandlePermanent(kept), nullptr);
    }
    ASSERT_TRUE(IsMenu(kept));

    // Attaching takes ownership; one object per menu, one menu per object.
    {
        CKelMenuObject first;
        CKelMenuObject second;
        EXPECT_FALSE(first.Attach(nullptr));
        // The desktop window's handle is not a menu, so Attach refuses it.
        EXPECT_FALSE(first.Attach(reinterpret_cast<HMENU>(GetDesktopWindow())));
        ASSERT_TRUE(first.Attach(kept));
        EXPECT_FALSE(second.Attach(kept));
        const HMENU other = CreateMenu();
        // first already holds kept, so it refuses another menu. other has no object and is
        // destroyed by hand.
        EXPECT_FALSE(first.Attach(other));
        DestroyMenu(other);
        EXPECT_EQ(CKelMenuObject::FromHandlePermanent(kept), &first);
        EXPECT_EQ(CKelMenuObject::FromHandlePermanent(nullptr), nullptr);
    }
    // first's destructor destroyed the attached menu.
    EXPECT_FALSE(IsMenu(kept));
}

TEST_F(MenuTest, DestroyingAMenuLetsGoOfItsSubMenuObjects)
{
    auto sub = std::make_unique<CKelMenuObject>();
    CKelMenuObject bar;
    ASSERT_TRUE(bar.CreateMenu());
    ASSERT_TRUE(sub->CreatePopupMenu());
    HMENU subHandle = sub->GetSafeHmenu();
    ASSERT_TRUE(bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(subHandle), "sub"));

    // Destroying the bar also destroys the sub-menu placed in it. The layer must then clear the
    // sub-menu object's handle and map entry. A second DestroyMenu fails because nothing is held.
    EXPECT_TRUE(bar.DestroyMenu());
    EXPECT_FALSE(IsMenu(subHandle));
    EXPECT_EQ(sub->GetSafeHmenu(), nullptr);
    EXPECT_EQ(CKelMenuObject::FromHandlePermanent(subHandle), nullptr);
    EXPECT_FALSE(bar.DestroyMenu());
    // The sub-menu's object has nothing left to destroy.
    sub.reset();
}

TEST_F(MenuTest, MenuBarItemsAreMeasuredAndDrawnThroughTheirObject)
{
    MenuHost host;
    ASSERT_TRUE(host.Create());
    RecordingMenu bar;
    ASSERT_TRUE(bar.CreateMenu());
    AppendItems(bar, {101, 102});
    const HWND hwnd = host.GetSafeHwnd();
    // Setting the bar measures its items; drawing them needs the window shown.
    ASSERT_TRUE(SetMenu(hwnd, bar.GetSafeHmenu()));
    EXPECT_TRUE(bar.Measured(101));
    EXPECT_TRUE(bar.Measured(102));
    host.ShowWindow(SW_SHOWNOACTIVATE);
    DrawMenuBar(hwnd);
    UpdateWindow(hwnd);
    // Drawing comes with painting, so it is polled rather than expected at once.
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return bar.Drew(101) && bar.Drew(102); }));
    // No popup was tracked: the menu bar answered.
    EXPECT_TRUE(std::all_of(host.trackedAtMeasure.begin(), host.trackedAtMeasure.end(),
                            [](HMENU menu) { return menu == nullptr; }));
    // The bar is taken off the window before bar's destructor destroys the menu, so the window no
    // longer refers to it.
    SetMenu(hwnd, nullptr);
}

TEST_F(MenuTest, WindowHandsOnlyMenuItemsWithAnObjectToDrawItem)
{
    MenuHost host;
    ASSERT_TRUE(host.Create());
    RecordingMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    const HMENU foreign = CreatePopupMenu();

    struct {
        const char* what;
        UINT type;
        HMENU menu;
        LRESULT result;
        size_t drawn;
    } const cases[] = {
        {"menu item of an object", ODT_MENU, menu.GetSafeHmenu(), TRUE, 1},
        {"menu without object", ODT_MENU, foreign, 0, 1},
        {"button", ODT_BUTTON, menu.GetSafeHmenu(), 0, 1},
    };
    for (const auto& c : cases) {
        // For menus, hwndItem carries the HMENU. The count stays 1 through all three cases because
        // only the first reaches DrawItem; the foreign menu and the button both give 0.
        DRAWITEMSTRUCT draw{};
        draw.CtlType = c.type;
        draw.itemID = 7;
        draw.hwndItem = reinterpret_cast<HWND>(c.menu);
        EXPECT_EQ(host.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw)), c.result) << c.what;
        EXPECT_EQ(menu.log.Count({WM_DRAWITEM}), c.drawn) << c.what;
    }
    // A null lparam is answered with 0.
    EXPECT_EQ(host.SendMessage(WM_DRAWITEM, 0, 0), 0);
    DestroyMenu(foreign);
}

TEST_F(MenuTest, TrackedPopupIsRecordedForItsWindowWhileItRuns)
{
    MenuHost host;
    ASSERT_TRUE(host.Create());
    const HWND hwnd = host.GetSafeHwnd();
    RecordingMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    AppendItems(popup, {201, 202});

    // The timer ends tracking without a choice, hence 0.
    EXPECT_EQ(TrackBriefly(popup, hwnd), 0);
    EXPECT_TRUE(popup.Measured(201));
    EXPECT_TRUE(popup.Measured(202));
    ASSERT_FALSE(host.trackedAtMeasure.empty());
    // Every measure during tracking saw this popup recorded for hwnd.
    for (HMENU tracked : host.trackedAtMeasure) EXPECT_EQ(tracked, popup.GetSafeHmenu());
    // The record is cleared once tracking returns.
    EXPECT_EQ(CKelMenuObject::GetTrackingMenu(hwnd), nullptr);
}

TEST_F(MenuTest, NestedTrackingRestoresTheOuterRecord)
{
    MenuHost outerHost;
    MenuHost innerHost;
    ASSERT_TRUE(outerHost.Create());
    ASSERT_TRUE(innerHost.Create());
    RecordingMenu outer;
    RecordingMenu inner;
    ASSERT_TRUE(outer.CreatePopupMenu());
    ASSERT_TRUE(inner.CreatePopupMenu());
    AppendItems(outer, {301});
    AppendItems(inner, {401});

    HMENU outerAfterInner = nullptr;
    HMENU innerDuringInner = nullptr;
    HMENU outerDuringInner = nullptr;
    outer.onMeasure = [&] {
        // Once inner has measured, later measures of the outer popup start no second tracking.
        if (inner.MeasureCount() > 0) return;
        inner.onMeasure = [&] {
            innerDuringInner = CKelMenuObject::GetTrackingMenu(innerHost.GetSafeHwnd());
            outerDuringInner = CKelMenuObject::GetTrackingMenu(outerHost.GetSafeHwnd());
        };
        // No timer is set here. The outer host's timer keeps ticking and ends this inner loop too.
        inner.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, 30, 30, innerHost.GetSafeHwnd());
        outerAfterInner = CKelMenuObject::GetTrackingMenu(outerHost.GetSafeHwnd());
    };
    TrackBriefly(outer, outerHost.GetSafeHwnd());

    ASSERT_TRUE(inner.Measured(401));
    EXPECT_EQ(innerDuringInner, inner.GetSafeHmenu());
    // During the inner tracking, only the inner host reads a tracked popup; the outer host reads
    // null.
    EXPECT_EQ(outerDuringInner, nullptr);
    EXPECT_EQ(outerAfterInner, outer.GetSafeHmenu());
    EXPECT_EQ(CKelMenuObject::GetTrackingMenu(outerHost.GetSafeHwnd()), nullptr);
    EXPECT_EQ(CKelMenuObject::GetTrackingMenu(innerHost.GetSafeHwnd()), nullptr);
}

// A normal window whose own procedure answers WM_MEASUREITEM with a mark, so
// a test tells whether the routing hook took the message.
class ProbeWnd : public XmlNormalWnd {
public:
    // 77 tells the window's own answer apart from the hook's 0.
    static constexpr LRESULT kOwnAnswer = 77;
    int ownMeasures = 0;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override
    {
        if (msg != WM_MEASUREITEM) return XmlNormalWnd::WindowProc(msg, wparam, lparam);
        ++ownMeasures;
        return kOwnAnswer;
    }
};

class ProbeCreator : public XmlCustomObjectCreator {
public:
    // The window owns itself: it is released after its final message.
    CKelObject* CreateCustomWnd(const char*) override { return std::make_unique<ProbeWnd>().release(); }
    BOOL ReleaseCustomWnd(CKelObject*) override { return FALSE; }
};

class XmlWndMenuTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // This makes customwnd="Probe" produce a ProbeWnd. The creator is reset in TearDown before
        // creator_ goes away.
        XmlUIFactory::Instance()->SetCustomCreator(&creator_);
        ASSERT_EQ(LoadGui(R"(<CONTAINER name="MenuWnd" type="CTRL_TYPE_NORMAL" style="WS_POPUP|WS_CAPTION"
                                  customwnd="Probe"><COORD x="0" y="0" cx="200" cy="150"/>
                                  <CONTAINER name="Panel" type="CTRL_TYPE_NORMAL" style="WS_CHILD">
                                  <COORD x="0" y="0" cx="50" cy="50"/></CONTAINER></CONTAINER>)"),
                  1);
        // The cast fails, and the test stops, if the window made is not a ProbeWnd.
        window_ = dynamic_cast<ProbeWnd*>(XmlUISystem::Instance()->CreateWindowByName("MenuWnd", nullptr, nullptr));
        ASSERT_NE(window_, nullptr);
        hwnd_ = window_->GetSafeHwnd();
    }
    void TearDown() override
    {
        // The menu comes off before the window is destroyed. The pump then lets destruction finish
        // before the creator is unset.
        SetMenu(hwnd_, nullptr);
        DestroyWindow(hwnd_);
        PumpMessages();
        XmlUIFactory::Instance()->SetCustomCreator(nullptr);
        UITest::TearDown();
    }

    LRESULT Measure(UINT type, UINT id, ULONG_PTR data) const { return MeasureAt(hwnd_, type, id, data); }

    // This sends a made-up WM_MEASUREITEM straight to the window, without any menu of the system
    // behind it.
    static LRESULT MeasureAt(HWND hwnd, UINT type, UINT id, ULONG_PTR data)
    {
        MEASUREITEMSTRUCT measure{};
        measure.CtlType = type;
        measure.itemID = id;
        measure.itemData = data;
        return SendMessageA(hwnd, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    }

    ProbeCreator creator_;
    // The window's menu bar (taken off before the window goes) and a sub-menu
    // of it, which goes with the bar.
    RecordingMenu sub_;
    // Declared after sub_, so it is destroyed first, taking the sub-menu's handle with it. sub_'s
    // destructor then finds nothing to destroy.
    RecordingMenu bar_;
    ProbeWnd* window_ = nullptr;
    HWND hwnd_ = nullptr;
};

TEST_F(XmlWndMenuTest, MenuItemsAreMeasuredByTheMenuHoldingThem)
{
    RecordingMenu& bar = bar_;
    RecordingMenu& sub = sub_;
    ASSERT_TRUE(bar.CreateMenu());
    ASSERT_TRUE(sub.CreatePopupMenu());
    AppendItems(sub, {601});
    AppendItems(bar, {501});
    // For an MF_POPUP item, the id argument is the sub-menu's handle, so this UINT is the id the
    // bar reports for that item.
    const UINT subId = static_cast<UINT>(reinterpret_cast<UINT_PTR>(sub.GetSafeHmenu()));
    ASSERT_TRUE(bar.AppendMenu(MF_POPUP | MF_OWNERDRAW, subId, reinterpret_cast<LPCSTR>(DataOf(subId))));
    ASSERT_TRUE(SetMenu(hwnd_, bar.GetSafeHmenu()));
    window_->ShowWindow(SW_SHOWNOACTIVATE);
    DrawMenuBar(hwnd_);
    UpdateWindow(hwnd_);

    // Drawn by the system: measured through the hook, drawn through the layer.
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return bar.Drew(501); }));
    EXPECT_TRUE(bar.Measured(501));
    // The system's own WM_MEASUREITEM went to the hook and never to the window's procedure.
    EXPECT_EQ(window_->ownMeasures, 0);

    struct {
        const char* what;
        UINT type;
        UINT id;
        ULONG_PTR data;
        RecordingMenu* measurer;
        LRESULT result;
    } const cases[] = {
        {"item of the bar", ODT_MENU, 501, DataOf(501), &bar, 0},
        {"item of a sub-menu", ODT_MENU, 601, DataOf(601), &sub, 0},
        {"the sub-menu's own item", ODT_MENU, subId, DataOf(subId), &bar, 0},
        {"same id, other item data", ODT_MENU, 501, DataOf(601), nullptr, 0},
        {"unknown item", ODT_MENU, 999, 0, nullptr, 0},
        {"button", ODT_BUTTON, 501, DataOf(501), nullptr, ProbeWnd::kOwnAnswer},
    };
    for (const auto& c : cases) {
        bar.log.Clear();
        sub.log.Clear();
        const int own = window_->ownMeasures;
        EXPECT_EQ(Measure(c.type, c.id, c.data), c.result) << c.what;
        EXPECT_EQ(bar.MeasureCount(), c.measurer == &bar ? 1u : 0u) << c.what;
        EXPECT_EQ(sub.MeasureCount(), c.measurer == &sub ? 1u : 0u) << c.what;
        // The window's own procedure counts only the non-menu case.
        EXPECT_EQ(window_->ownMeasures - own, c.type == ODT_MENU ? 0 : 1) << c.what;
    }
    // A null lparam is passed on to the window's own procedure.
    EXPECT_EQ(SendMessageA(hwnd_, WM_MEASUREITEM, 0, 0), ProbeWnd::kOwnAnswer);
}

TEST_F(XmlWndMenuTest, TrackedPopupIsMeasuredRatherThanTheMenuBar)
{
    RecordingMenu& bar = bar_;
    RecordingMenu popup;
    ASSERT_TRUE(bar.CreateMenu());
    ASSERT_TRUE(popup.CreatePopupMenu());
    AppendItems(bar, {701});
    // Both menus hold id 701 with the same data, so only the tracking record decides which one
    // measures.
    AppendItems(popup, {701});
    ASSERT_TRUE(SetMenu(hwnd_, bar.GetSafeHmenu()));
    // This clears the measures that SetMenu made, so only those during tracking count.
    bar.log.Clear();

    EXPECT_EQ(TrackBriefly(popup, hwnd_), 0);
    EXPECT_TRUE(popup.Measured(701));
    EXPECT_EQ(bar.MeasureCount(), 0u);
    EXPECT_EQ(window_->ownMeasures, 0);
}

TEST_F(XmlWndMenuTest, ChildWindowIdIsNotTakenForAMenu)
{
    ASSERT_EQ(window_->GetChildren().size(), 1u);
    const HWND child = window_->GetChildren().front()->GetHwnd();
    RecordingMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    AppendItems(menu, {801});
    // GetMenu of a child window answers its id, here equal to the menu's handle.
    SetWindowLongPtrA(child, GWLP_ID, reinterpret_cast<LONG_PTR>(menu.GetSafeHmenu()));
    ASSERT_EQ(GetMenu(child), menu.GetSafeHmenu());

    // The child's id matches the menu's handle, yet no measure may happen through it.
    EXPECT_EQ(MeasureAt(child, ODT_MENU, 801, DataOf(801)), 0);
    EXPECT_EQ(menu.MeasureCount(), 0u);
    // Tracked for the child, the popup is measured as usual.
    EXPECT_EQ(TrackBriefly(menu, child), 0);
    EXPECT_TRUE(menu.Measured(801));
}

} // namespace
