// CKelProgressCtrl: the range (turned round when upside down), the clamped
// position, the skinned fill on pixels and the frame outside the client area.
#include "controls/KelProgressCtrl.h"
#include "tests/images/image_test_support.h"
#include "tests/support/Pump.h"
#include "tests/support/RecordingWindow.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Registers a ModuleEnvironmentScope with gtest, which takes ownership of it and sets it up before
// any test in this program runs.
const auto* const g_environment = testing::AddGlobalTestEnvironment(new ModuleEnvironmentScope);

// Each colour differs from the others and from kBar, so a pixel read back shows which part painted
// it.
constexpr COLORREF kFace = RGB(210, 200, 190);
constexpr COLORREF kDarkShadow = RGB(20, 30, 40);
constexpr COLORREF kBar = RGB(220, 40, 40);

CKelColorSet Colors()
{
    return ColorSetOf({{UI_COLOR_FACE3D, kFace}, {UI_COLOR_DKSHADOW3D, kDarkShadow}});
}

// A 3x3 bitmap written all in kBar, so every pixel of the skinned fill can be compared exactly
// with kBar.
CKelPtr<CKelImage> BarImage()
{
    return LoadImage(WriteBmp("progress_bar.bmp", 3, 3, [](int, int) { return kBar; }).c_str());
}

} // namespace

// Each case sets a range, then a position, and expects the range turned round when given upside
// down (100..0 reads back as 0..100). It also expects the position clamped into the range: 5 in
// 10..20 gives 10, 99 gives 20, and 9 in the empty range 7..7 gives 7.
TEST(Progress, RangeAndPosition)
{
    struct Case {
        const char* what;
        int lower, upper, position;
        int low, high, got;
    };
    const Case cases[] = {
        {"plain", 0, 100, 50, 0, 100, 50},
        {"upside down", 100, 0, 30, 0, 100, 30},
        {"below the range", 10, 20, 5, 10, 20, 10},
        {"above the range", 10, 20, 99, 10, 20, 20},
        {"negative", -50, -10, -20, -50, -10, -20},
        {"empty range", 7, 7, 9, 7, 7, 7},
    };
    RecordingWindow parent;
    for (const Case& c : cases) {
        CKelProgressCtrl bar;
        ASSERT_TRUE(bar.CreateBar(WS_CHILD, 0, {0, 0, 50, 10}, parent.Get(), 1)) << c.what;
        bar.SetRange(c.lower, c.upper);
        bar.SetPos(c.position);
        PBRANGE range{};
        // The range is read from the control itself, so the check covers what reached it rather
        // than what the wrapper holds.
        SendMessageA(bar.GetSafeHwnd(), PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
        EXPECT_EQ(range.iLow, c.low) << c.what;
        EXPECT_EQ(range.iHigh, c.high) << c.what;
        EXPECT_EQ(SendMessageA(bar.GetSafeHwnd(), PBM_GETPOS, 0, 0), c.got) << c.what;
        EXPECT_EQ(bar.GetPos(), c.got) << c.what;
    }

    CKelProgressCtrl stepped;
    ASSERT_TRUE(stepped.CreateBar(WS_CHILD, 0, {0, 0, 50, 10}, parent.Get(), 1));
    stepped.SetRange(0, 100);
    stepped.SetStep(7);
    stepped.SetPos(10);
    // PBM_STEPIT adds the step the control holds: 10 + 7 = 17.
    SendMessageA(stepped.GetSafeHwnd(), PBM_STEPIT, 0, 0);
    EXPECT_EQ(stepped.GetPos(), 17) << "the step set reaches the control";
}

// The fill runs from the left (from the bottom when vertical) over the part the
// position stands for, one pixel inside the edges; the rest is the face colour.
// A range sent to the control upside down paints as if turned round.
TEST(Progress, SkinnedFillFollowsThePosition)
{
    struct Case {
        const char* what;
        DWORD style;
        int lower, upper, position;
        bool sentDirectly;
        std::vector<std::pair<POINT, COLORREF>> pixels;
    };
    // The horizontal bar is 102 wide, with one edge pixel on each side, leaving 100 pixels for the
    // range. So 40 of 100 fills x 1..40, and 75 in 50..150 fills (75-50)/100 of them, x 1..25. The
    // vertical bar fills 25 pixels upward from y 100, so y 76 is bar and y 75 is face.
    const Case cases[] = {
        {"40 of 100", 0, 0, 100, 40, false,
         {{{0, 5}, kFace}, {{1, 5}, kBar}, {{40, 5}, kBar}, {{41, 5}, kFace}, {{1, 0}, kFace}, {{20, 11}, kFace}}},
        {"full", 0, 0, 100, 100, false, {{{100, 5}, kBar}, {{101, 5}, kFace}}},
        {"empty", 0, 0, 100, 0, false, {{{1, 5}, kFace}}},
        {"from 50 to 150 at 75", 0, 50, 150, 75, false, {{{25, 5}, kBar}, {{26, 5}, kFace}}},
        {"sent upside down", 0, 100, 0, 40, true, {{{40, 5}, kBar}, {{41, 5}, kFace}}},
        {"vertical at 25", PBS_VERTICAL, 0, 100, 25, false, {{{5, 100}, kBar}, {{5, 76}, kBar}, {{5, 75}, kFace}}},
    };
    RecordingWindow parent;
    for (const Case& c : cases) {
        const bool vertical = (c.style & PBS_VERTICAL) != 0;
        const int cx = vertical ? 12 : 102;
        const int cy = vertical ? 102 : 12;
        CKelProgressCtrl bar;
        ASSERT_TRUE(bar.CreateBar(WS_CHILD | c.style, 0, {0, 0, cx, cy}, parent.Get(), 1)) << c.what;
        bar.SetColors(Colors());
        bar.SetImages(BarImage(), {});
        // Sending the messages directly skips SetRange; the case expects 100..0 at 40 to paint
        // like 0..100 at 40.
        if (c.sentDirectly) {
            SendMessageA(bar.GetSafeHwnd(), PBM_SETRANGE32, static_cast<WPARAM>(c.lower), c.upper);
            SendMessageA(bar.GetSafeHwnd(), PBM_SETPOS, static_cast<WPARAM>(c.position), 0);
        } else {
            bar.SetRange(c.lower, c.upper);
            bar.SetPos(c.position);
        }
        Dib dib(cx, cy);
        // WM_PRINTCLIENT paints the client area into the off-screen bitmap, so these checks need
        // no shown window.
        SendMessageA(bar.GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib.Dc()), PRF_CLIENT);
        for (const auto& [at, colour] : c.pixels) {
            EXPECT_EQ(dib.Pixel(at.x, at.y), colour) << c.what << " at " << at.x << "," << at.y;
        }
    }
}

// WS_BORDER gives a one-pixel frame in the colour set's dark shadow, drawn in
// the non-client area.
TEST(Progress, FrameOutsideTheClientArea)
{
    constexpr POINT at{600, 300};
    // The parent is shown at a fixed screen point because the frame lies outside the client area
    // and can only be checked on the screen.
    RecordingWindow parent({.shown = true, .at = at, .size = {120, 40}});
    CKelProgressCtrl bar;
    ASSERT_TRUE(bar.CreateBar(WS_CHILD | WS_VISIBLE | WS_BORDER, 0, {0, 0, 102, 14}, parent.Get(), 1));
    bar.SetColors(Colors());
    bar.SetImages(BarImage(), {});
    RECT client{};
    GetClientRect(bar.GetSafeHwnd(), &client);
    // 102 wide minus a one-pixel frame on each side leaves 100.
    EXPECT_EQ(client.right, 100) << "the frame is outside the client area";
    const auto screenPixel = [](int x, int y) {
        const HDC screen = GetDC(nullptr);
        const COLORREF colour = GetPixel(screen, x, y);
        ReleaseDC(nullptr, screen);
        return colour;
    };
    // Painting is asynchronous, so the screen is polled until both opposite corners show the frame
    // colour and the middle shows the face colour.
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] {
        return screenPixel(at.x, at.y) == kDarkShadow && screenPixel(at.x + 101, at.y + 13) == kDarkShadow &&
               screenPixel(at.x + 50, at.y + 7) == kFace;
    }));
}
