// CKelAvatarBox: layer order and centring read from the screen, a remote
// layer arriving late, the grey look, the blank image, clicks, cursor and
// tooltip.
#include "controls/KelAvatarBox.h"
#include "controls/KelCursor.h"
#include "services/FileCacheSystem.h"
#include "tests/cache/http_test_support.h"
#include "tests/controls/RealInput.h"
#include "tests/images/image_test_support.h"
#include "tests/support/MessageLog.h"
#include "tests/support/Pump.h"
#include "tests/support/RecordingWindow.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

const auto* const g_environment = testing::AddGlobalTestEnvironment(new ModuleEnvironmentScope);

constexpr COLORREF kWindow = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr UINT kId = 41;
constexpr POINT kShownAt{600, 400};
constexpr RECT kBox{10, 10, 50, 50};
constexpr auto kArrival = 20s;

const RecordingWindowOptions kShown{.shown = true, .at = kShownAt, .size = {200, 200}};

CKelColorSet Colors() { return ColorSetOf({{UI_COLOR_WINDOW, kWindow}}); }

std::string Solid(int size, COLORREF colour)
{
    const std::string name = "avatar_" + std::to_string(size) + "_" + std::to_string(colour) + ".bmp";
    return WriteBmp(name, size, size, [colour](int, int) { return colour; });
}

COLORREF ShownPixel(HWND hwnd, POINT at)
{
    ClientToScreen(hwnd, &at);
    const HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

bool Shows(HWND hwnd, POINT at, COLORREF colour)
{
    return PumpUntil(kUiDeadline, [&] { return ShownPixel(hwnd, at) == colour; });
}

// A 40 x 40 box on a shown parent.
struct ShownBox {
    RecordingWindow parent{kShown};
    CKelAvatarBox box;

    explicit ShownBox(DWORD style = 0)
    {
        EXPECT_TRUE(box.CreateBox(WS_CHILD | WS_VISIBLE | style, 0, kBox, parent.Get(), kId));
    }
    HWND Hwnd() const { return box.GetSafeHwnd(); }
};

// The slot table puts later parts above earlier ones in its own order; a
// part outside 0..23 goes to slot 0, below all. Every layer is placed where
// the first loaded slot (in slot order) is centred, whatever its own size.
TEST(AvatarBox, LayerOrderAndCentring)
{
    struct Case {
        const char* name;
        std::vector<CKelAvatarBox::Layer> layers;
        std::vector<std::pair<POINT, COLORREF>> shown;
    };
    const Case cases[] = {
        {"part 7 (slot 22) over part 0 (slot 8)",
         {{7, 0, Solid(20, kBlue)}, {0, 0, Solid(20, kRed)}},
         {{{20, 20}, kBlue}, {{5, 5}, kWindow}}},
        {"part 23 (slot 23) over part 7 (slot 22)",
         {{23, 0, Solid(20, kGreen)}, {7, 0, Solid(20, kBlue)}},
         {{{20, 20}, kGreen}}},
        {"a part out of range lies under all, and sets the centre",
         {{0, 0, Solid(10, kBlue)}, {-3, 0, Solid(30, kRed)}},
         {{{6, 6}, kBlue}, {{14, 14}, kBlue}, {{20, 20}, kRed}, {{34, 34}, kRed}, {{2, 2}, kWindow}}},
        {"parts far out of range share slot 0: the later one stays",
         {{INT_MAX, 0, Solid(10, kBlue)}, {INT_MIN, 0, Solid(30, kRed)}},
         {{{6, 6}, kRed}, {{20, 20}, kRed}, {{2, 2}, kWindow}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownBox shown;
        shown.box.Setup(c.layers, {}, "", "", false, false, Colors());
        for (const auto& [at, colour] : c.shown) EXPECT_TRUE(Shows(shown.Hwnd(), at, colour)) << at.x << "," << at.y;
    }
}

TEST(AvatarBox, SlotOfPart)
{
    const std::pair<int, int> parts[] = {{0, 8}, {7, 22}, {8, 0}, {23, 23}, {24, 0}, {-1, 0}, {INT_MAX, 0}};
    for (const auto& [part, slot] : parts) EXPECT_EQ(CKelAvatarDraw::SlotOf(part), slot) << part;
}

// Greyscale gives every channel the weighted sum of the three.
TEST(AvatarBox, GreyscaleTurnsRedIntoGrey)
{
    ShownBox shown;
    shown.box.Setup({{0, 0, Solid(20, kRed)}}, {}, "", "", false, false, Colors());
    EXPECT_TRUE(Shows(shown.Hwnd(), {20, 20}, kRed));
    shown.box.SetGreyscale(true);
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] {
        const COLORREF grey = ShownPixel(shown.Hwnd(), {20, 20});
        return NearColour(grey, RGB(79, 79, 79), 2);
    }));
}

// A layer served late shows up without any call; the box then rests.
TEST(AvatarBox, LateRemoteLayerAppearsByItself)
{
    const std::string key = HeldKey("avatar-late");
    const std::string url = ServerUrl("/held/" + key + "/bmp/20x20/00FF00");
    char local[1024] = {};
    FileCacheSystem::Instance()->LocalPathFor(url.c_str(), local, sizeof local);
    DeleteFileA(local);

    ShownBox shown;
    shown.box.Setup({{0, 0, Solid(30, kRed)}, {7, 0, url}}, {}, "", "", false, false, Colors());
    EXPECT_TRUE(Shows(shown.Hwnd(), {20, 20}, kRed));
    ASSERT_TRUE(ReleaseHeld(key));
    EXPECT_TRUE(PumpUntil(kArrival, [&] { return ShownPixel(shown.Hwnd(), {20, 20}) == kGreen; }));
    EXPECT_FALSE(shown.box.IsAnimating());
    const unsigned composed = shown.box.ComposeCount();
    PumpFor(300ms);
    EXPECT_EQ(shown.box.ComposeCount(), composed) << "nothing changed, nothing composed";
}

// A box nothing of which shows (a window over its own) does not compose on
// its animation timer, and the timer slows to a look now and then, so boxes
// stacked under others cost little; it composes again once it shows.
TEST(AvatarBox, CoveredBoxRestsUntilItShowsAgain)
{
    ShownBox shown;
    shown.box.Setup({{0, 0, WriteGif("avatar_spinning.gif", 5, 4, 20, 20)}}, {}, "", "", false, false, Colors());
    ASSERT_TRUE(shown.box.IsAnimating());
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return shown.box.ComposeCount() > 3; })) << "it animates while shown";
    auto cover = std::make_unique<RecordingWindow>(kShown);
    PumpFor(200ms);
    const unsigned covered = shown.box.ComposeCount();
    MessageSpy ticks(shown.Hwnd(), [](UINT message) { return message == WM_TIMER; });
    PumpFor(1000ms);
    EXPECT_EQ(shown.box.ComposeCount(), covered) << "composed under another window";
    // Ten a second while shown; two or three under the cover.
    EXPECT_LT(ticks.Log().Size(), 5u) << "its timer kept its pace under another window";
    cover.reset();
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return shown.box.ComposeCount() > covered; })) << "shown again";
}

// The blank image's address leaves its slot empty without fetching it.
TEST(AvatarBox, BlankImageLeavesTheSlotEmpty)
{
    RecordingWindow parent;
    CKelAvatarBox box;
    ASSERT_TRUE(box.CreateBox(WS_CHILD, 0, kBox, parent.Get(), kId));
    box.Setup({{7, 0, ServerUrl(CKelAvatarBox::kBlankPath)}, {0, 0, Solid(20, kRed)}}, {}, "", "", false, false,
              Colors());
    EXPECT_FALSE(box.Layers().Slot(CKelAvatarDraw::SlotOf(7)).image);
    EXPECT_TRUE(box.Layers().Slot(CKelAvatarDraw::SlotOf(0)).image);
    EXPECT_EQ(ServerHits(CKelAvatarBox::kBlankPath), 0);
}

// Clicks: a clickable box tells its parent NM_CLICK or NM_RCLICK; another
// box tells nothing.
TEST(AvatarBox, ClicksNotifyTheParentWhenClickable)
{
    for (const bool clickable : {true, false}) {
        for (const bool right : {false, true}) {
            SCOPED_TRACE(std::string(clickable ? "clickable" : "not clickable") + (right ? ", right" : ", left"));
            ShownBox shown;
            shown.box.Setup({{0, 0, Solid(20, kRed)}}, {}, "", "", false, clickable, Colors());
            PumpMessages();
            shown.parent.Log().Clear();
            real_input::MoveTo(shown.Hwnd(), {20, 20});
            real_input::Mouse(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
            real_input::Mouse(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
            const UINT code = static_cast<UINT>(right ? NM_RCLICK : NM_CLICK);
            if (clickable) {
                EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return shown.parent.Log().Size() > 0; }));
                EXPECT_TRUE(ExpectSequence(shown.parent.Log(), {seq::Notify(code, kId, shown.Hwnd())}, "the parent"));
            } else {
                PumpFor(200ms);
                EXPECT_EQ(shown.parent.Log().Size(), 0u);
            }
        }
    }
}

// The skin's part: the hand under the real pointer while the box is
// clickable and the arrow once it is not; the tooltip covers the whole box
// after a resize and goes with the box.
TEST(AvatarBox, CursorAndTooltipFollowTheBox)
{
    ShownBox shown;
    const HWND hwnd = shown.Hwnd();
    shown.box.Setup({}, {}, "tip", "", false, true, Colors());
    real_input::MoveTo(hwnd, {20, 20});
    EXPECT_TRUE(PumpUntil(kUiDeadline, [] { return GetCursor() == KelHandCursor(); })) << "clickable";
    shown.box.Setup({}, {}, "tip", "", false, false, Colors());
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW)) << "no longer clickable";

    const HWND tip = shown.box.GetToolTip();
    ASSERT_TRUE(tip);
    MoveWindow(hwnd, kBox.left, kBox.top, 60, 30, TRUE);
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    ASSERT_TRUE(SendMessageA(tip, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&tool)));
    const RECT client{0, 0, 60, 30};
    EXPECT_TRUE(EqualRect(&tool.rect, &client));
    shown.box.DestroyWindow();
    EXPECT_FALSE(IsWindow(tip));
}

// Set up again, the box shows the tip of its latest setup: an empty text
// leaves no tip text behind.
TEST(AvatarBox, SetupAgainReplacesTheTip)
{
    ShownBox shown;
    const auto tipText = [&] {
        const HWND tip = shown.box.GetToolTip();
        if (!tip) return std::string("(no tip)");
        char text[80] = {};
        TOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        if (!SendMessageA(tip, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&tool))) return std::string("(no tool)");
        tool.lpszText = text;
        SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
        return std::string(text);
    };
    const struct {
        const char* tooltip;
        const char* shown;
    } setups[] = {{"", "(no tip)"}, {"first", "first"}, {"second", "second"}, {"", ""}, {"third", "third"}};
    for (const auto& setup : setups) {
        shown.box.Setup({}, {}, setup.tooltip, "", false, false, Colors());
        EXPECT_EQ(tipText(), setup.shown) << "after \"" << setup.tooltip << "\"";
    }
}

// Hostile sizes and names compose nothing and break nothing.
TEST(AvatarBox, HostileValues)
{
    RecordingWindow parent;
    CKelAvatarBox box;
    ASSERT_TRUE(box.CreateBox(WS_CHILD, 0, RECT{0, 0, 0, 0}, parent.Get(), kId));
    box.Setup({{-1, 0, ""}, {24, 0, "Z:\\no\\such\\file.bmp"}, {3, 0, std::string("\x81\xFF", 2)}, {5, 0, "http://"}},
              {}, "", "", true, true, Colors());
    box.SetBackground(static_cast<HBITMAP>(nullptr));
    MoveWindow(box.GetSafeHwnd(), 0, 0, 5, 5, TRUE);
    box.SetLayers({{0, 0, Solid(20, kRed)}});
    PumpMessages();
    EXPECT_TRUE(box.Layers().Slot(CKelAvatarDraw::SlotOf(0)).image);
}

} // namespace
