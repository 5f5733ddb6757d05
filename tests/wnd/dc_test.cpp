// Device-context helpers: pixels drawn through a memory DC with its own
// bitmap, selection restored, painting through the paint DC.
#include "tests/support/Pump.h"
#include "tests/support/RecordingWindow.h"
#include "tests/wnd/wnd_test_support.h"
#include "wnd/KelDC.h"
#include "wnd/KelWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The brush is held in a CKelGdiHandle, so it is released when Fill returns, after FillRect has
// used it. FillRect leaves out the right and bottom edges, so RECT{1, 1, 3, 2} paints only the
// pixels (1,1) and (2,1).
void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, brush.Get());
}

TEST(BitmapDC, DrawsInColourIntoItsOwnBitmap)
{
    CKelBitmapDC memory(nullptr, 4, 3);
    ASSERT_NE(memory.Get(), nullptr);
    EXPECT_EQ(GetCurrentObject(memory.Get(), OBJ_BITMAP), memory.Bitmap());
    BITMAP info{};
    GetObjectA(memory.Bitmap(), sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 4);
    EXPECT_EQ(info.bmHeight, 3);
    // The fills below need more than one bit per pixel to read back as red and blue rather than as
    // black or white.
    EXPECT_GT(info.bmBitsPixel, 1) << "not a monochrome bitmap";

    Fill(memory.Get(), RECT{0, 0, 4, 3}, RGB(0, 0, 255));
    Fill(memory.Get(), RECT{1, 1, 3, 2}, RGB(255, 0, 0));
    // Worked through: blue covers all of 4 by 3, then red covers x 1 to 2 on row 1. (3,1) stays
    // blue because the right edge is left out, and (1,2) stays blue because the bottom edge is
    // left out.
    const struct {
        int x, y;
        COLORREF expected;
    } pixels[] = {{0, 0, RGB(0, 0, 255)}, {1, 1, RGB(255, 0, 0)}, {2, 1, RGB(255, 0, 0)},
                  {3, 1, RGB(0, 0, 255)}, {1, 2, RGB(0, 0, 255)}};
    for (const auto& p : pixels) EXPECT_EQ(GetPixel(memory.Get(), p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST(BitmapDC, CopiesToAnotherMemoryDC)
{
    CKelBitmapDC source(nullptr, 2, 2);
    Fill(source.Get(), RECT{0, 0, 2, 2}, RGB(0, 128, 0));
    // The target is made from the source DC rather than from nullptr. The pixel at (1,1) must
    // arrive through BitBlt unchanged.
    CKelBitmapDC target(source.Get(), 2, 2);
    ASSERT_NE(target.Get(), nullptr);
    BitBlt(target.Get(), 0, 0, 2, 2, source.Get(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(target.Get(), 1, 1), RGB(0, 128, 0));
}

TEST(BitmapDC, EmptySizeGivesNoDC)
{
    // A zero width with a non-zero height is already enough for neither a DC nor a bitmap to be
    // made.
    CKelBitmapDC empty(nullptr, 0, 5);
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_EQ(empty.Bitmap(), nullptr);
}

TEST(SelectObject, PutsTheDisplacedObjectBack)
{
    CKelBitmapDC memory(nullptr, 2, 2);
    // This is the brush in place before the selection. Leaving the inner scope runs
    // CKelSelectObject's destructor, which the test expects to put this brush back.
    HGDIOBJ before = GetCurrentObject(memory.Get(), OBJ_BRUSH);
    {
        CKelSelectObject select(memory.Get(), GetStockObject(BLACK_BRUSH));
        EXPECT_EQ(GetCurrentObject(memory.Get(), OBJ_BRUSH), GetStockObject(BLACK_BRUSH));
    }
    EXPECT_EQ(GetCurrentObject(memory.Get(), OBJ_BRUSH), before);
}

// Paints its client area in one colour through the paint DC.
class Painted : public CKelWindow {
protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override
    {
        if (msg == WM_PAINT) {
            CKelPaintDC dc(GetSafeHwnd());
            RECT client;
            GetClientRect(GetSafeHwnd(), &client);
            Fill(dc.Get(), client, RGB(0, 0, 200));
            // Returning 0 skips the base procedure, so the update region can only be validated
            // when dc goes out of scope; GetUpdateRect checks that below.
            return 0;
        }
        return CKelWindow::WindowProc(msg, wparam, lparam);
    }
};

TEST(PaintDC, PaintsWhatTheClientDCReadsBack)
{
    ASSERT_TRUE(CKelWindow::RegisterWindowClass(kTestClass));
    Painted window;
    ASSERT_TRUE(window.Create(kTestClass, "", WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST, TestRect(0, 0, 40, 30), nullptr));
    UpdateWindow(window.GetSafeHwnd());
    // UpdateWindow paints at once; the pump then handles anything else queued before the pixel is
    // read back.
    PumpMessages();
    CKelClientDC dc(window.GetSafeHwnd());
    ASSERT_NE(dc.Get(), nullptr);
    EXPECT_EQ(GetPixel(dc.Get(), 20, 15), RGB(0, 0, 200));
    EXPECT_FALSE(GetUpdateRect(window.GetSafeHwnd(), nullptr, FALSE)) << "EndPaint validated the window";
}

// A client DC left untouched on release clips as GetDC's does: a child's
// area is spared under WS_CLIPCHILDREN and painted over without it.
TEST(ClientDC, UntouchedClipsAsGetDCDoes)
{
    constexpr COLORREF kChild = RGB(0, 0, 200);
    constexpr COLORREF kParent = RGB(200, 0, 0);
    // There are four runs. Without WS_CLIPCHILDREN, the parent's fill covers the child, so the
    // child's (5,5) reads kParent. With it, that pixel keeps kChild. In both cases the untouched
    // flag must not change the outcome.
    for (const LONG clip : {0L, static_cast<LONG>(WS_CLIPCHILDREN)}) {
        for (const bool untouched : {false, true}) {
            RecordingWindow parent({.shown = true, .at = {300, 300}, .size = {60, 60}});
            // The style is added after the parent exists but before the child is made, so only the
            // parent's clipping changes between runs.
            SetWindowLongPtrA(parent.Get(), GWL_STYLE, GetWindowLongPtrA(parent.Get(), GWL_STYLE) | clip);
            RecordingWindow child({.shown = true, .at = {10, 10}, .size = {20, 20}, .parent = parent.Get()});
            PumpMessages();
            // The child is painted first, so the parent's later fill shows whether it reached the
            // child's area.
            Fill(CKelClientDC(child.Get()).Get(), RECT{0, 0, 20, 20}, kChild);
            {
                const CKelClientDC dc(parent.Get(), untouched);
                ASSERT_NE(dc.Get(), nullptr);
                Fill(dc.Get(), RECT{0, 0, 60, 60}, kParent);
            }
            EXPECT_EQ(GetPixel(CKelClientDC(child.Get()).Get(), 5, 5), clip ? kChild : kParent)
                << "clip children " << (clip != 0) << ", untouched " << untouched;
            // (45,45) lies past the child, which spans 10 to 30 on both axes, so the parent's fill
            // reaches it in every run.
            EXPECT_EQ(GetPixel(CKelClientDC(parent.Get()).Get(), 45, 45), kParent);
        }
    }
}

// Once nothing of a window shows, the watch asks the system again only after
// its rest, however often it is asked meanwhile; a shown window is looked at
// every time. After the rest, a window shown again is seen.
TEST(ShownWatch, AsksOncePerRestWhileCovered)
{
    const RecordingWindowOptions shown{.shown = true, .at = {300, 300}, .size = {100, 100}};
    RecordingWindow window(shown);
    // Two watches: one whose rest cannot run out during the test, and a brief one that the polling
    // at the end outlasts.
    CKelShownWatch watch(600000);
    CKelShownWatch brief(50);
    EXPECT_TRUE(watch.IsShown(window.Get()));
    EXPECT_TRUE(watch.IsShown(window.Get()));
    // While the window shows, every call asks the system, so two calls count two.
    EXPECT_EQ(watch.Asked(), 2u);

    // The cover has the same position and size, so nothing of the window shows.
    auto cover = std::make_unique<RecordingWindow>(shown);
    PumpMessages();
    for (int tick = 0; tick < 20; ++tick) EXPECT_FALSE(watch.IsShown(window.Get()));
    // The first covered call asks and starts the rest. The other 19 calls answer from memory, so
    // the count goes from 2 to 3, not to 22.
    EXPECT_EQ(watch.Asked(), 3u) << "asked again within its rest";
    EXPECT_FALSE(brief.IsShown(window.Get()));

    cover.reset();
    // The brief watch is polled until its rest ends and it asks again, finding the window shown
    // once the cover is gone.
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return brief.IsShown(window.Get()); })) << "shown again";
}

} // namespace
