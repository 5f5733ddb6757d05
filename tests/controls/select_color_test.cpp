// CKelSelectColorCtrl: the default colours, the grid and preview on pixels,
// real clicks that select (or, outside every swatch, do not), and narrow
// controls.
#include "controls/KelSelectColorCtrl.h"
#include "tests/controls/RealInput.h"
#include "tests/images/image_test_support.h"
#include "tests/support/MessageLog.h"
#include "tests/support/Pump.h"
#include "tests/support/RecordingWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// gtest takes ownership of the environment and sets it up before any test runs; the pointer is
// kept only so the registration runs at static initialisation.
const auto* const g_environment = testing::AddGlobalTestEnvironment(new ModuleEnvironmentScope);

// The face colour is named because the paint test expects it at the control's bottom-right corner,
// outside both the grid and the preview.
constexpr COLORREF kFace = RGB(212, 208, 200);

// Only the four 3D entries are set; every other entry keeps its value-initialised value.
CKelColorSet Colors()
{
    CKelColorSet colors{};
    colors[UI_COLOR_FACE3D] = kFace;
    colors[UI_COLOR_SHADOW3D] = RGB(128, 128, 128);
    colors[UI_COLOR_HIGHLIGHT3D] = RGB(255, 255, 255);
    colors[UI_COLOR_LIGHT3D] = RGB(240, 240, 240);
    return colors;
}

// Integer halving rounds down, so a rect from 10 to 28 gives 19; clicks and pixel reads aimed here
// land inside the cell rather than on its edge.
POINT CentreOf(const RECT& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

} // namespace

// An empty list gives the 16 defaults; the selection is the first entry equal
// to the given colour, else the first.
TEST(SelectColor, EmptyListGivesTheDefaults)
{
    // Compared whole through GetColours, so both the values and their order are checked.
    const std::vector<COLORREF> defaults = {
        0x0000FF, 0x00CCFF, 0x00CC99, 0x003300, 0x663300, 0x800000, 0x993333, 0x000000,
        0x1360FF, 0x0099FF, 0x008080, 0x008000, 0x808000, 0xFF0000, 0x996666, 0xF4F1F2,
    };
    struct Case {
        const char* what;
        std::vector<COLORREF> colours;
        COLORREF selected;
        std::vector<COLORREF> shown;
        int index;
    };
    // The third case keeps both equal entries, and index 1 shows that the first match wins; the
    // second case asks for a colour not in the list and falls back to index 0.
    const Case cases[] = {
        {"defaults, a default selected", {}, 0x008000, defaults, 11},
        {"defaults, another colour", {}, 0x123456, defaults, 0},
        {"own list", {0x111111, 0x222222, 0x222222}, 0x222222, {0x111111, 0x222222, 0x222222}, 1},
    };
    RecordingWindow parent;
    for (const Case& c : cases) {
        // A fresh selector for each case, so no selection carries over.
        CKelSelectColorCtrl selector;
        ASSERT_TRUE(selector.CreateSelector(WS_CHILD, 0, {0, 0, 200, 60}, parent.Get(), 1)) << c.what;
        selector.Setup(c.selected, c.colours, "", Colors());
        EXPECT_EQ(selector.GetColours(), c.shown) << c.what;
        EXPECT_EQ(selector.GetSelectedIndex(), c.index) << c.what;
        // Ties the two getters together: the selected colour must be the shown entry at the
        // selected index.
        EXPECT_EQ(selector.GetSelectedColor(), c.shown[static_cast<size_t>(c.index)]) << c.what;
    }
}

// Each swatch shows its colour in its cell; the preview bar the selected one.
TEST(SelectColor, PaintsTheGridAndThePreview)
{
    RecordingWindow parent;
    CKelSelectColorCtrl selector;
    ASSERT_TRUE(selector.CreateSelector(WS_CHILD, 0, {0, 0, 200, 60}, parent.Get(), 1));
    selector.Setup(0x808000, {}, "", Colors());
    Dib dib(200, 60);
    // WM_PRINTCLIENT paints into the DIB directly, so the control need not be shown or on screen.
    SendMessageA(selector.GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib.Dc()), PRF_CLIENT);
    const std::vector<COLORREF>& colours = selector.GetColours();
    for (int i = 0; i < static_cast<int>(colours.size()); ++i) {
        // CellRect is static and takes the control's width, so the expected centres come from the
        // same layout rule the control paints with.
        const POINT centre = CentreOf(CKelSelectColorCtrl::CellRect(i, 200));
        EXPECT_EQ(dib.Pixel(centre.x, centre.y), colours[static_cast<size_t>(i)]) << i;
    }
    // Nine columns in 200 pixels: the tenth colour starts the second row.
    EXPECT_EQ(CKelSelectColorCtrl::CellRect(9, 200).left, CKelSelectColorCtrl::kGridLeft);
    EXPECT_EQ(CKelSelectColorCtrl::CellRect(9, 200).top, CKelSelectColorCtrl::kGridTop + CKelSelectColorCtrl::kCell);
    // The preview is read at (17,24) here and in the click test, so both tests depend on that
    // point lying in the bar.
    EXPECT_EQ(dib.Pixel(17, 24), 0x808000u) << "preview bar";
    EXPECT_EQ(dib.Pixel(6, 6), RGB(255, 255, 255)) << "preview box";
    EXPECT_EQ(dib.Pixel(190, 55), kFace);
}

// Real clicks: a swatch becomes selected and the preview shows it; a click
// outside every swatch changes nothing; the parent hears nothing.
TEST(SelectColor, ClickSelectsTheSwatchUnderIt)
{
    constexpr POINT at{600, 300};
    RecordingWindow parent({.shown = true, .at = at, .size = {220, 80}});
    CKelSelectColorCtrl selector;
    ASSERT_TRUE(selector.CreateSelector(WS_CHILD | WS_VISIBLE, 0, {0, 0, 200, 60}, parent.Get(), 4));
    selector.Setup(0x0000FF, {}, "", Colors());
    const HWND hwnd = selector.GetSafeHwnd();
    // Real input arrives asynchronously, so each click waits for its own WM_LBUTTONUP to reach the
    // selector before anything is checked.
    MessageSpy presses(hwnd, [](UINT m) { return m == WM_LBUTTONUP; });
    const auto click = [&](POINT point) {
        // Clearing first keeps a release left over from an earlier click from ending the wait too
        // soon.
        presses.Log().Clear();
        real_input::MoveTo(hwnd, point);
        real_input::LeftDown();
        real_input::LeftUp();
        return PumpUntil(kUiDeadline, [&] { return presses.Log().Size() > 0; });
    };
    // Reads the window's on-screen pixel, which can lag the selection until the repaint is
    // processed; hence the PumpUntil that uses it.
    const auto preview = [&] {
        const HDC dc = GetDC(hwnd);
        const COLORREF shown = GetPixel(dc, 17, 24);
        ReleaseDC(hwnd, dc);
        return shown;
    };
    // With nine columns at width 200, index 12 lies in the second row.
    ASSERT_TRUE(click(CentreOf(CKelSelectColorCtrl::CellRect(12, 200))));
    EXPECT_EQ(selector.GetSelectedIndex(), 12);
    EXPECT_EQ(selector.GetSelectedColor(), 0x808000u);
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return preview() == 0x808000u; })) << "the preview follows";
    EXPECT_EQ(GetFocus(), hwnd) << "a click takes the focus";

    // Three misses: the preview, a cell past the sixteenth colour, and a point below the rows at
    // the grid's left edge.
    const std::vector<POINT> outside = {
        {10, 10},                                                // the preview
        CentreOf(CKelSelectColorCtrl::CellRect(17, 200)),        // a cell past the last colour
        {CKelSelectColorCtrl::kGridLeft + 5, 59},                // below the grid's rows
    };
    for (const POINT& point : outside) {
        ASSERT_TRUE(click(point)) << point.x << "," << point.y;
        EXPECT_EQ(selector.GetSelectedIndex(), 12) << point.x << "," << point.y;
    }
    EXPECT_TRUE(ExpectSequence(parent.Log(), {}, "no notification"));
}

// Narrower than the preview and one cell, the grid still has one column.
TEST(SelectColor, NarrowControlsKeepOneColumn)
{
    // Each case gives a width and where the second cell must start: on the next row while one
    // column fits, beside the first once two fit.
    struct Case {
        int width;
        LONG secondLeft;
        LONG secondTop;
    };
    constexpr int left = CKelSelectColorCtrl::kGridLeft;
    constexpr int top = CKelSelectColorCtrl::kGridTop;
    constexpr int cell = CKelSelectColorCtrl::kCell;
    // Widths from 0 through 54 all give one column, so even a zero width still has a column; 72
    // gives two.
    const Case cases[] = {
        {0, left, top + cell}, {20, left, top + cell}, {53, left, top + cell},
        {54, left, top + cell}, {72, left + cell, top},
    };
    RecordingWindow parent;
    for (const Case& c : cases) {
        const RECT second = CKelSelectColorCtrl::CellRect(1, c.width);
        EXPECT_EQ(second.left, c.secondLeft) << c.width;
        EXPECT_EQ(second.top, c.secondTop) << c.width;
        CKelSelectColorCtrl selector;
        ASSERT_TRUE(selector.CreateSelector(WS_CHILD, 0, {0, 0, c.width, 60}, parent.Get(), 1)) << c.width;
        selector.Setup(0, {}, "", Colors());
        // The paint at each width runs before the press; its pixels are not read.
        Dib dib(80, 60);
        SendMessageA(selector.GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib.Dc()), PRF_CLIENT);
        const POINT centre = CentreOf(second);
        // Sent directly rather than as real input, so the hidden control still gets it; index 1
        // shows the hit test follows CellRect's layout at this width.
        SendMessageA(selector.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
        EXPECT_EQ(selector.GetSelectedIndex(), 1) << c.width;
    }
}
