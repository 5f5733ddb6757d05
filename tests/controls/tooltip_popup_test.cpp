// CKelToolTipCtrl: one class per shadow look, showing the skin, hiding by the
// pointer and by the focus, and keys and wheel turns passed on to the owner.
#include "controls/KelToolTipCtrl.h"
#include "tests/controls/RealInput.h"
#include "tests/images/image_test_support.h"
#include "tests/support/MessageLog.h"
#include "tests/support/Pump.h"
#include "tests/support/RecordingWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace std::chrono_literals;

namespace {

const auto* const g_environment = testing::AddGlobalTestEnvironment(new ModuleEnvironmentScope);

constexpr POINT kOwnerAt{600, 300};
constexpr POINT kTipAt{720, 300};
constexpr COLORREF kSkin = RGB(30, 90, 150);

CKelPtr<CKelImage> Skin()
{
    return LoadImage(WriteBmp("tip_skin.bmp", 40, 30, [](int, int) { return kSkin; }).c_str());
}

std::string ClassOf(HWND hwnd)
{
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

// The pointer at a screen point, once the window under it has heard of it.
void PointAt(POINT screen)
{
    SetCursorPos(screen.x, screen.y);
    real_input::Mouse(MOUSEEVENTF_MOVE);
    PumpMessages();
}

// A hide-only tip of the skin that tracks the focus, for owner.
HWND MakeFocusTrackingTip(CKelToolTipCtrl& tip, HWND owner)
{
    if (!tip.CreateTip({0, 0, 10, 10}, owner, false)) return nullptr;
    tip.SetImage(Skin());
    tip.SetTracking(false, true);
    tip.SetHideOnly(true);
    return tip.GetSafeHwnd();
}

} // namespace

// A tip with a drop shadow and one without live side by side: the shadow is a
// class style, so each has its class.
TEST(ToolTipPopup, EachShadowLookHasItsClass)
{
    RecordingWindow owner;
    CKelToolTipCtrl plain;
    CKelToolTipCtrl shadowed;
    ASSERT_TRUE(plain.CreateTip({0, 0, 10, 10}, owner.Get(), false));
    ASSERT_TRUE(shadowed.CreateTip({0, 0, 10, 10}, owner.Get(), true));
    CKelToolTipCtrl again;
    ASSERT_TRUE(again.CreateTip({0, 0, 10, 10}, owner.Get(), true)) << "a second tip of a look";
    EXPECT_EQ(ClassOf(plain.GetSafeHwnd()), "ToolTip");
    EXPECT_EQ(ClassOf(shadowed.GetSafeHwnd()), "ToolTipShadow");
    EXPECT_FALSE(GetClassLongA(plain.GetSafeHwnd(), GCL_STYLE) & CS_DROPSHADOW);
    EXPECT_TRUE(GetClassLongA(shadowed.GetSafeHwnd(), GCL_STYLE) & CS_DROPSHADOW);
    EXPECT_TRUE(GetWindowLongA(plain.GetSafeHwnd(), GWL_STYLE) & WS_POPUP);
    EXPECT_FALSE(IsWindowVisible(plain.GetSafeHwnd())) << "hidden until shown";
    EXPECT_EQ(plain.GetOwner(), owner.Get());
}

// No skin, nothing to show; with one the tip takes the skin's size at the point.
TEST(ToolTipPopup, ShowsItsSkinAtThePoint)
{
    RecordingWindow owner;
    CKelToolTipCtrl tip;
    ASSERT_TRUE(tip.CreateTip({0, 0, 10, 10}, owner.Get(), false));
    const HWND hwnd = tip.GetSafeHwnd();
    EXPECT_FALSE(tip.ShowAt(kTipAt.x, kTipAt.y));
    EXPECT_FALSE(IsWindowVisible(hwnd));

    tip.SetTracking(false, false);
    tip.SetImage(Skin());
    ASSERT_TRUE(tip.ShowAt(kTipAt.x, kTipAt.y));
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.left, kTipAt.x);
    EXPECT_EQ(rect.top, kTipAt.y);
    EXPECT_EQ(rect.right - rect.left, 40);
    EXPECT_EQ(rect.bottom - rect.top, 30);
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] {
        const HDC screen = GetDC(nullptr);
        const COLORREF shown = GetPixel(screen, kTipAt.x + 20, kTipAt.y + 15);
        ReleaseDC(nullptr, screen);
        return shown == kSkin;
    })) << "the skin on screen";
}

// The tip stays while the pointer is over it or over its owner, and hides once
// the pointer is outside both, telling the owner once; closing destroys it,
// hiding keeps it.
TEST(ToolTipPopup, HidesOnceThePointerIsOutsideTipAndOwner)
{
    for (const bool hideOnly : {false, true}) {
        RecordingWindow owner({.shown = true, .at = kOwnerAt, .size = {100, 100}});
        CKelToolTipCtrl tip;
        ASSERT_TRUE(tip.CreateTip({0, 0, 10, 10}, owner.Get(), false));
        const HWND hwnd = tip.GetSafeHwnd();
        tip.SetImage(Skin());
        tip.SetTracking(true, false);
        tip.SetHideOnly(hideOnly);
        PointAt({kTipAt.x + 5, kTipAt.y + 5});
        ASSERT_TRUE(tip.ShowAt(kTipAt.x, kTipAt.y));
        PumpFor(300ms);
        EXPECT_TRUE(IsWindowVisible(hwnd)) << hideOnly << ": pointer over the tip";
        PointAt({kOwnerAt.x + 50, kOwnerAt.y + 50});
        PumpFor(300ms);
        EXPECT_TRUE(IsWindowVisible(hwnd)) << hideOnly << ": pointer over the owner";

        PointAt({kOwnerAt.x + 50, kOwnerAt.y + 300});
        EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return !IsWindowVisible(hwnd); })) << hideOnly;
        EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return IsWindow(hwnd) == hideOnly; })) << hideOnly;
        PumpFor(200ms);
        EXPECT_TRUE(ExpectSequence(owner.Log(), {{CKelToolTipCtrl::WM_TIP_HIDDEN, seq::lparam, 0,
                                                  reinterpret_cast<LPARAM>(hwnd)}},
                                   hideOnly ? "hidden" : "closed"));
    }
}

// With focus tracking the tip hides when the focus goes to a window outside it.
TEST(ToolTipPopup, HidesWhenTheFocusLeavesIt)
{
    RecordingWindow owner({.shown = true, .at = kOwnerAt, .size = {100, 100}});
    CKelToolTipCtrl tip;
    const HWND hwnd = MakeFocusTrackingTip(tip, owner.Get());
    ASSERT_TRUE(hwnd);
    ASSERT_TRUE(tip.ShowAt(kTipAt.x, kTipAt.y));
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return GetFocus() == hwnd; }));
    EXPECT_TRUE(IsWindowVisible(hwnd));
    SetForegroundWindow(owner.Get());
    SetFocus(owner.Get());
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return !IsWindowVisible(hwnd); }));
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return owner.Log().Contains({CKelToolTipCtrl::WM_TIP_HIDDEN}); }));
}

// The focus going on from a field inside the tip to the owner hides the tip
// too, though the tip itself does not lose the focus then.
TEST(ToolTipPopup, HidesWhenTheFocusLeavesAWindowInsideIt)
{
    RecordingWindow owner({.shown = true, .at = kOwnerAt, .size = {100, 100}});
    CKelToolTipCtrl tip;
    const HWND hwnd = MakeFocusTrackingTip(tip, owner.Get());
    ASSERT_TRUE(hwnd);
    const HWND field = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 5, 5, 30, 20, hwnd, nullptr,
                                       GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(field);
    ASSERT_TRUE(tip.ShowAt(kTipAt.x, kTipAt.y));
    const auto click = [](HWND window, POINT at) {
        real_input::MoveTo(window, at);
        real_input::LeftDown();
        real_input::LeftUp();
    };
    click(field, {10, 10});
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return GetFocus() == field; }));
    PumpFor(300ms);
    EXPECT_TRUE(IsWindowVisible(hwnd)) << "the focus in the field";
    click(owner.Get(), {50, 50});
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return !IsWindowVisible(hwnd); })) << "the focus in the owner";
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return owner.Log().Contains({CKelToolTipCtrl::WM_TIP_HIDDEN}); }));
}

// Keys pressed and wheel turns made in the focused tip reach its owner.
TEST(ToolTipPopup, KeysAndWheelInTheTipReachTheOwner)
{
    struct Case {
        const char* what;
        UINT message;
        std::function<void()> input;
    };
    const Case cases[] = {
        {"key", WM_KEYDOWN, [] { real_input::Key('K'); }},
        {"wheel", WM_MOUSEWHEEL,
         [] {
             INPUT wheel{};
             wheel.type = INPUT_MOUSE;
             wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
             wheel.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
             SendInput(1, &wheel, sizeof wheel);
         }},
    };
    RecordingWindow owner({.shown = true, .at = kOwnerAt, .size = {100, 100}});
    CKelToolTipCtrl tip;
    ASSERT_TRUE(tip.CreateTip({0, 0, 10, 10}, owner.Get(), false));
    const HWND hwnd = tip.GetSafeHwnd();
    tip.SetImage(Skin());
    tip.SetTracking(false, false);
    ASSERT_TRUE(tip.ShowAt(kTipAt.x, kTipAt.y));
    PointAt({kTipAt.x + 5, kTipAt.y + 5});
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return GetFocus() == hwnd; }));
    for (const Case& c : cases) {
        MessageSpy reached(owner.Get(), [&](UINT m) { return m == c.message; });
        c.input();
        EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return reached.Log().Contains({c.message}); })) << c.what;
    }
}
