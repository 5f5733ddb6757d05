// CKelScrollBar: thumb geometry, range and position rules, real presses and
// drags with the scroll messages they send, short bars, and painting with and
// without a skin.
#include "controls/KelScrollBar.h"
#include "tests/controls/RealInput.h"
#include "tests/images/image_test_support.h"
#include "tests/support/MessageLog.h"
#include "tests/support/Pump.h"
#include "tests/support/RecordingWindow.h"
#include "ui/XmlScroll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace {

const auto* const g_environment = testing::AddGlobalTestEnvironment(new ModuleEnvironmentScope);

constexpr POINT kShownAt{600, 300};

SCROLLINFO Info(int minimum, int maximum, int page, int position, UINT mask = SIF_ALL)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = mask;
    info.nMin = minimum;
    info.nMax = maximum;
    info.nPage = static_cast<UINT>(page);
    info.nPos = position;
    return info;
}

bool IsThumbCode(const MessageEntry& sent)
{
    return LOWORD(sent.wparam) == SB_THUMBTRACK || LOWORD(sent.wparam) == SB_THUMBPOSITION;
}

bool IsScroll(UINT message)
{
    return message == WM_VSCROLL || message == WM_HSCROLL;
}

MessageEntry Scroll(HWND bar, int code, int position = 0)
{
    return {WM_VSCROLL, seq::wparam | seq::lparam, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(bar)};
}

// A shown parent with a vertical bar 16 x length at its top-left, and the
// scroll messages the parent gets.
struct ShownBar {
    ShownBar(int length, const SCROLLINFO& info, DWORD style = 0)
        : parent({.shown = true, .at = kShownAt, .size = {100, 200}})
    {
        created = bar.CreateBar(WS_CHILD | WS_VISIBLE | SBS_VERT | style, {0, 0, 16, length}, parent.Get(), 5);
        bar.SetScrollInfo(info);
        hwnd = bar.GetSafeHwnd();
        owner = std::make_unique<MessageSpy>(parent.Get(), IsScroll);
        input = std::make_unique<MessageSpy>(hwnd, [](UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; });
        UpdateWindow(parent.Get());
    }

    // The pointer at a client point of the bar, once the bar has seen it there.
    bool PointAt(POINT at)
    {
        real_input::MoveTo(hwnd, at);
        const MessageEntry moved{WM_MOUSEMOVE, seq::lparam, 0, MAKELPARAM(at.x, at.y)};
        return PumpUntil(kUiDeadline, [&] { return input->Log().Contains(moved); });
    }

    bool Seen(UINT message)
    {
        return PumpUntil(kUiDeadline, [&] { return input->Log().Contains({message}); });
    }

    RecordingWindow parent;
    CKelScrollBar bar;
    BOOL created = FALSE;
    HWND hwnd = nullptr;
    std::unique_ptr<MessageSpy> owner;
    std::unique_ptr<MessageSpy> input;
};

constexpr COLORREF kFace = RGB(200, 200, 200);
constexpr COLORREF kLight = RGB(250, 250, 250);
constexpr COLORREF kHighlight = RGB(230, 230, 230);
constexpr COLORREF kShadow = RGB(120, 120, 120);
constexpr COLORREF kDarkShadow = RGB(40, 40, 40);
constexpr COLORREF kText = RGB(10, 20, 200);
constexpr COLORREF kGrayText = RGB(150, 140, 130);
constexpr COLORREF kTrack = RGB(60, 160, 60);

CKelColorSet Colors()
{
    return ColorSetOf({{UI_COLOR_FACE3D, kFace},
                       {UI_COLOR_LIGHT3D, kLight},
                       {UI_COLOR_HIGHLIGHT3D, kHighlight},
                       {UI_COLOR_SHADOW3D, kShadow},
                       {UI_COLOR_DKSHADOW3D, kDarkShadow},
                       {UI_COLOR_TEXT, kText},
                       {UI_COLOR_GRAYTEXT, kGrayText},
                       {UI_COLOR_TRACK, kTrack}});
}

// What the bar paints, read back from a DIB.
COLORREF Painted(const Dib& dib, HWND bar, int x, int y)
{
    SendMessageA(bar, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib.Dc()), PRF_CLIENT);
    return dib.Pixel(x, y);
}

} // namespace

// Thumb start and length along vertical bars of several lengths, with the
// default 16-pixel arrows, 16-pixel fixed thumb and 8-pixel minimum.
TEST(ScrollBar, ThumbGeometry)
{
    struct Case {
        const char* what;
        int length, minimum, maximum, page, position;
        int start, thumb;
    };
    const Case cases[] = {
        {"at the top", 116, 0, 99, 10, 0, 16, 8},
        {"in the middle", 116, 0, 99, 10, 45, 54, 8},
        {"at the end", 116, 0, 99, 10, 90, 92, 8},
        {"past the end is clamped", 116, 0, 99, 10, 500, 92, 8},
        {"page 0: the fixed thumb", 116, 0, 100, 0, 50, 50, 16},
        {"page 0 at the end", 116, 0, 100, 0, 100, 84, 16},
        {"page of half the range", 116, 0, 99, 50, 0, 16, 42},
        {"range from 10, at its start", 116, 10, 109, 10, 10, 16, 8},
        {"range from 10, at its end", 116, 10, 109, 10, 100, 92, 8},
        {"minimum thumb pushed back from the far arrow", 216, 0, 999, 1, 999, 192, 8},
        {"huge range", 116, 0, INT_MAX - 1, 1000000, INT_MAX, 92, 8},
        {"page equal to the range", 116, 0, 9, 10, 0, 0, 0},
        {"page beyond the range", 116, 0, 9, 50, 0, 0, 0},
        {"just room for the minimum thumb", 40, 0, 99, 5, 0, 16, 8},
        {"too short for the minimum thumb", 36, 0, 99, 5, 0, 0, 0},
        {"page 0, no track left", 48, 0, 100, 0, 0, 0, 0},
        {"shorter than the arrows", 20, 0, 100, 10, 0, 0, 0},
        {"no length", 0, 0, 100, 10, 0, 0, 0},
    };
    RecordingWindow parent;
    for (const Case& c : cases) {
        CKelScrollBar bar;
        ASSERT_TRUE(bar.CreateBar(WS_CHILD | SBS_VERT, {0, 0, 16, c.length}, parent.Get(), 1)) << c.what;
        bar.SetScrollInfo(Info(c.minimum, c.maximum, c.page, c.position));
        const CKelScrollThumb thumb = bar.Thumb();
        EXPECT_EQ(thumb.start, c.start) << c.what;
        EXPECT_EQ(thumb.length, c.thumb) << c.what;
    }
}

// Negative bounds become 0, the minimum never passes the maximum, the
// position stays within the range less the page, and the arrows are disabled
// exactly while the page covers the range.
TEST(ScrollBar, RangeAndPositionRules)
{
    struct Case {
        const char* what;
        SCROLLINFO info;
        int minimum, maximum, page, position, disabled;
    };
    const int both = CKelScrollBar::kFirstDisabled | CKelScrollBar::kSecondDisabled;
    const Case cases[] = {
        {"negative minimum", Info(-5, 50, 10, 100), 0, 50, 10, 41, 0},
        {"negative maximum", Info(-5, -1, 0, 3), 0, 0, 0, 0, 0},
        {"minimum above maximum", Info(30, 20, 0, 5), 20, 20, 0, 20, 0},
        {"page covers the range", Info(0, 9, 10, 5), 0, 9, 10, 0, both},
        {"page one short of the range", Info(0, 9, 9, 5), 0, 9, 9, 1, 0},
        {"page 0 reaches the maximum", Info(0, 9, 0, 9), 0, 9, 0, 9, 0},
        {"below the minimum", Info(10, 20, 2, 3), 10, 20, 2, 10, 0},
        {"range alone", Info(0, 100, 0, 5, SIF_RANGE), 0, 100, 0, 0, 0},
    };
    RecordingWindow parent;
    for (const Case& c : cases) {
        CKelScrollBar bar;
        ASSERT_TRUE(bar.CreateBar(WS_CHILD | SBS_VERT, {0, 0, 16, 100}, parent.Get(), 1)) << c.what;
        bar.SetScrollInfo(c.info);
        const SCROLLINFO got = bar.GetScrollInfo();
        EXPECT_EQ(got.nMin, c.minimum) << c.what;
        EXPECT_EQ(got.nMax, c.maximum) << c.what;
        EXPECT_EQ(static_cast<int>(got.nPage), c.page) << c.what;
        EXPECT_EQ(got.nPos, c.position) << c.what;
        EXPECT_EQ(bar.GetDisabledArrows(), c.disabled) << c.what;
    }

    CKelScrollBar bar;
    ASSERT_TRUE(bar.CreateBar(WS_CHILD | SBS_VERT, {0, 0, 16, 100}, parent.Get(), 1));
    bar.SetScrollInfo(Info(0, 100, 0, 0));
    SCROLLINFO page = Info(0, 0, 0, 0, SIF_PAGE);
    page.nPage = UINT_MAX;
    bar.SetScrollInfo(page);
    EXPECT_EQ(bar.GetScrollInfo(SIF_PAGE).nPage, static_cast<UINT>(INT_MAX)) << "a page past INT_MAX";
    EXPECT_EQ(bar.GetDisabledArrows(), both);
    EXPECT_EQ(bar.SetScrollPos(7), 0) << "the old position";
    EXPECT_EQ(bar.GetScrollPos(), 0) << "no room to move";
}

// A list filling row by row changes the range on every row: the bar is drawn
// again only when its thumb moves or changes length, or an arrow's state changes.
TEST(ScrollBar, RepaintsOnlyWhenItsLookChanges)
{
    struct Step {
        const char* what;
        SCROLLINFO info;  // SIF_POS alone: through SetScrollPos
        bool repaint;
    };
    const Step steps[] = {
        {"the range grows, the thumb stays at its least length", Info(0, 1009, 100, 0), false},
        {"the range grows again", Info(0, 5009, 100, 0), false},
        {"a move smaller than a pixel", Info(0, 0, 0, 1, SIF_POS), false},
        {"the position moves the thumb", Info(0, 0, 0, 2500, SIF_POS), true},
        {"the thumb grows", Info(0, 199, 100, 0), true},
        {"the page covers the range: arrows off", Info(0, 99, 100, 0), true},
    };
    ShownBar shown(116, Info(0, 999, 100, 0));
    ASSERT_TRUE(shown.created);
    for (const Step& step : steps) {
        ValidateRect(shown.hwnd, nullptr);
        if (step.info.fMask == SIF_POS) shown.bar.SetScrollPos(step.info.nPos);
        else shown.bar.SetScrollInfo(step.info);
        EXPECT_EQ(GetUpdateRect(shown.hwnd, nullptr, FALSE) != FALSE, step.repaint) << step.what;
    }
}

// Holding the button on the down arrow: one SB_LINEDOWN at once, more while
// held, none once the pointer has left the arrow.
TEST(ScrollBar, HeldArrowRepeatsOnlyWhileThePointerStaysOnIt)
{
    ShownBar shown(116, Info(0, 99, 10, 0), WS_TABSTOP);
    ASSERT_TRUE(shown.created);
    const MessageEntry lineDown = Scroll(shown.hwnd, SB_LINEDOWN);
    const MessageLog& sent = shown.owner->Log();
    ASSERT_TRUE(shown.PointAt({8, 108}));
    real_input::LeftDown();
    ASSERT_TRUE(shown.Seen(WM_LBUTTONDOWN));
    EXPECT_EQ(sent.Count(lineDown), 1u) << "one at once";
    EXPECT_EQ(GetFocus(), shown.hwnd) << "a tab stop takes the focus";
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return sent.Count(lineDown) >= 3; })) << "more while held";

    ASSERT_TRUE(shown.PointAt({8, 60}));
    const size_t whenLeft = sent.Size();
    PumpFor(400ms);
    EXPECT_EQ(sent.Size(), whenLeft) << "none after the pointer left the arrow";
    real_input::LeftUp();
    ASSERT_TRUE(shown.Seen(WM_LBUTTONUP));
    EXPECT_TRUE(ExpectSequence(sent, std::vector<MessageEntry>(whenLeft, lineDown), "held down arrow"));
}

// A window shown over an arrow after the bar took the capture for hover:
// the press on it reaches the bar through the capture, but scrolls nothing,
// and the bar lets the capture go.
TEST(ScrollBar, PressOnAWindowShownOverAnArrowScrollsNothing)
{
    ShownBar shown(116, Info(0, 99, 10, 0));
    ASSERT_TRUE(shown.created);
    ASSERT_TRUE(shown.PointAt({8, 108}));
    ASSERT_EQ(GetCapture(), shown.hwnd);
    POINT at{0, 100};
    ClientToScreen(shown.hwnd, &at);
    const RecordingWindow cover({.shown = true, .inactive = true, .at = at, .size = {16, 16}});
    const MessageSpy coverInput(cover.Get(), [](UINT m) { return m == WM_LBUTTONUP; });
    real_input::LeftDown();
    real_input::LeftUp();
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] {
        return coverInput.Log().Size() > 0 || shown.input->Log().Contains({WM_LBUTTONUP});
    }));
    PumpMessages();
    EXPECT_EQ(shown.owner->Log().Size(), 0u) << "nothing scrolled";
    EXPECT_EQ(coverInput.Log().Size(), 1u) << "the release reaches the window";
    EXPECT_NE(GetCapture(), shown.hwnd);
}

// A drag of the thumb: SB_THUMBTRACK for each new position in order (also
// with the pointer below the bar, where the capture still brings the moves),
// then SB_THUMBPOSITION at the release.
TEST(ScrollBar, ThumbDragTracksThenSetsThePosition)
{
    ShownBar shown(116, Info(0, 99, 10, 0));
    ASSERT_TRUE(shown.created);
    ASSERT_TRUE(shown.PointAt({8, 20}));  // 4 pixels into the thumb at 16
    SetFocus(shown.parent.Get());
    real_input::LeftDown();
    ASSERT_TRUE(shown.Seen(WM_LBUTTONDOWN));
    EXPECT_EQ(GetFocus(), shown.parent.Get()) << "a bar that is no tab stop leaves the focus";
    // position = round((y - 4 - 16) * 100 / 84)
    for (const int y : {40, 60, 80, 150}) ASSERT_TRUE(shown.PointAt({8, y})) << y;
    real_input::LeftUp();
    ASSERT_TRUE(shown.Seen(WM_LBUTTONUP));
    const HWND bar = shown.hwnd;
    EXPECT_TRUE(ExpectSequence(shown.owner->Log(),
                               {Scroll(bar, SB_THUMBTRACK, 24), Scroll(bar, SB_THUMBTRACK, 48),
                                Scroll(bar, SB_THUMBTRACK, 71), Scroll(bar, SB_THUMBTRACK, 90),
                                Scroll(bar, SB_THUMBPOSITION, 90)},
                               "thumb drag"));
    EXPECT_EQ(shown.bar.GetScrollPos(), 90);
    EXPECT_EQ(shown.bar.Thumb().start, 92);
}

// A range that does not start at 0: the first move of a drag does not jump.
TEST(ScrollBar, DragFromAnOffsetRangeDoesNotJump)
{
    RecordingWindow parent;
    MessageSpy owner(parent.Get(), IsScroll);
    CKelScrollBar bar;
    ASSERT_TRUE(bar.CreateBar(WS_CHILD | SBS_VERT, {0, 0, 16, 116}, parent.Get(), 1));
    bar.SetScrollInfo(Info(1000, 1099, 10, 1045));
    const int start = bar.Thumb().start;
    ASSERT_EQ(start, 54);
    const HWND hwnd = bar.GetSafeHwnd();
    SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, start + 2));
    SendMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, start + 3));
    SendMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(8, start + 3));
    EXPECT_TRUE(ExpectSequence(owner.Log(), {Scroll(hwnd, SB_THUMBTRACK, 1046), Scroll(hwnd, SB_THUMBPOSITION, 1046)},
                               "one pixel of drag"));
}

// A bar that loses the room for its thumb during a drag, or never had it,
// ignores the drag: no division by a track of no length.
TEST(ScrollBar, ShortBarsIgnoreDrags)
{
    RecordingWindow parent;
    MessageSpy owner(parent.Get(), IsScroll);
    CKelScrollBar bar;
    ASSERT_TRUE(bar.CreateBar(WS_CHILD | SBS_VERT, {0, 0, 16, 116}, parent.Get(), 1));
    bar.SetScrollInfo(Info(0, 100, 0, 0));
    const HWND hwnd = bar.GetSafeHwnd();
    SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 20));
    for (const int length : {48, 40, 32, 0}) {
        MoveWindow(hwnd, 0, 0, 16, length, FALSE);
        SendMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, 30));
        EXPECT_FALSE(bar.Thumb()) << length;
    }
    SendMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(8, 30));
    EXPECT_TRUE(ExpectSequence(owner.Log(), {Scroll(hwnd, SB_THUMBPOSITION, 0)}, "drag on a bar that shrank"));

    for (const int length : {48, 24, 1}) {
        owner.Log().Clear();
        MoveWindow(hwnd, 0, 0, 16, length, FALSE);
        for (int y = 0; y < length; y += 4) {
            SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, y));
            SendMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, y + 20));
            SendMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(8, y + 20));
        }
        const auto& sent = owner.Log().Entries();
        EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const MessageEntry& e) { return IsThumbCode(e); }), 0)
            << length;
    }
}

// Without images: raised buttons and thumb from the colour set on the track
// colour, arrows in the text colour, in the grey one when disabled.
TEST(ScrollBar, PaintsFromTheColourSet)
{
    struct Case {
        const char* what;
        SCROLLINFO info;
        std::vector<std::pair<POINT, COLORREF>> pixels;
    };
    const Case cases[] = {
        {"thumb at the top",
         Info(0, 99, 10, 0),
         {{{0, 0}, kLight}, {{3, 3}, kFace}, {{8, 8}, kText}, {{15, 15}, kDarkShadow}, {{8, 20}, kFace},
          {{0, 16}, kLight}, {{8, 60}, kTrack}, {{8, 108}, kText}}},
        {"page over the range", Info(0, 9, 10, 0), {{{8, 8}, kGrayText}, {{8, 20}, kTrack}, {{8, 108}, kGrayText}}},
    };
    RecordingWindow parent;
    for (const Case& c : cases) {
        CKelScrollBar bar;
        ASSERT_TRUE(bar.CreateBar(WS_CHILD | SBS_VERT, {0, 0, 16, 116}, parent.Get(), 1)) << c.what;
        bar.SetColors(Colors());
        bar.SetScrollInfo(c.info);
        Dib dib(16, 116);
        for (const auto& [at, colour] : c.pixels) {
            EXPECT_EQ(Painted(dib, bar.GetSafeHwnd(), at.x, at.y), colour) << c.what << " at " << at.x << "," << at.y;
        }
    }
}

// A SCROLL skin: arrow frames by state, the background over the track, and the
// thumb's three pieces; its sizes replace the defaults.
TEST(ScrollBar, PaintsTheSkinOfAScrollElement)
{
    const COLORREF frames[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(90, 90, 90)};
    const auto strip = [&](int x, int) { return frames[x / 16]; };
    const auto solid = [](COLORREF colour) { return [colour](int, int) { return colour; }; };
    _st_XMLSCROLLSKIN skin;
    skin.upImage = WriteBmp("scroll_up.bmp", 64, 16, strip);
    skin.downImage = WriteBmp("scroll_down.bmp", 64, 16, strip);
    skin.backImage = WriteBmp("scroll_back.bmp", 16, 16, solid(RGB(10, 200, 200)));
    skin.thumbTopImage = WriteBmp("scroll_top.bmp", 16, 4, solid(RGB(200, 0, 200)));
    skin.thumbGripImage = WriteBmp("scroll_grip.bmp", 16, 3, solid(RGB(200, 200, 0)));
    skin.thumbBottomImage = WriteBmp("scroll_bottom.bmp", 16, 4, solid(RGB(0, 100, 0)));
    skin.btnSize = 20;

    RecordingWindow parent;
    CKelScrollBar bar;
    ASSERT_TRUE(bar.CreateBar(WS_CHILD | SBS_VERT, {0, 0, 16, 140}, parent.Get(), 1));
    const HWND hwnd = bar.GetSafeHwnd();
    const CKelScrollSkin made = XmlScrollSkin(skin, hwnd);
    EXPECT_EQ(made.Thickness(true), GetSystemMetrics(SM_CXVSCROLL)) << "no scrollsize";
    bar.SetSkin(made);
    // Arrows of 20: track 100; a page of a quarter gives a thumb of 25 from 20.
    bar.SetScrollInfo(Info(0, 99, 25, 0));
    Dib dib(16, 140);
    EXPECT_EQ(Painted(dib, hwnd, 8, 10), frames[0]) << "first arrow, normal";
    EXPECT_EQ(Painted(dib, hwnd, 8, 130), frames[0]) << "second arrow, normal";
    EXPECT_EQ(Painted(dib, hwnd, 8, 21), RGB(200, 0, 200)) << "thumb start";
    EXPECT_EQ(Painted(dib, hwnd, 8, 32), RGB(200, 200, 0)) << "thumb middle";
    EXPECT_EQ(Painted(dib, hwnd, 8, 43), RGB(0, 100, 0)) << "thumb end";
    EXPECT_EQ(Painted(dib, hwnd, 8, 90), RGB(10, 200, 200)) << "background over the track";

    bar.SetScrollInfo(Info(0, 9, 10, 0));
    EXPECT_EQ(Painted(dib, hwnd, 8, 10), frames[3]) << "disabled";
    EXPECT_EQ(Painted(dib, hwnd, 8, 30), RGB(10, 200, 200)) << "no thumb";

    skin.scrollSize = 11;
    EXPECT_EQ(XmlScrollSkin(skin).Thickness(false), 11);
}

// A horizontal bar with an owner of its own: a real click on each part sends
// the owner WM_HSCROLL with that part's code, and the parent hears nothing;
// while the page covers the range no part answers a click.
TEST(ScrollBar, HorizontalBarTellsItsOwnerWhichPartWasClicked)
{
    RecordingWindow parent({.shown = true, .at = kShownAt, .size = {200, 100}});
    RecordingWindow owner;
    MessageSpy toParent(parent.Get(), IsScroll);
    MessageSpy toOwner(owner.Get(), IsScroll);
    CKelScrollBar bar;
    ASSERT_TRUE(bar.CreateBar(WS_CHILD | WS_VISIBLE, {0, 0, 116, 16}, parent.Get(), 3));
    bar.SetOwner(owner.Get());
    bar.SetScrollInfo(Info(0, 99, 10, 50));
    ASSERT_EQ(bar.Thumb().start, 58);
    const HWND hwnd = bar.GetSafeHwnd();
    MessageSpy releases(hwnd, [](UINT m) { return m == WM_LBUTTONUP; });
    const auto click = [&](int x) {
        releases.Log().Clear();
        real_input::MoveTo(hwnd, {x, 8});
        real_input::LeftDown();
        real_input::LeftUp();
        return PumpUntil(kUiDeadline, [&] { return releases.Log().Size() > 0; });
    };
    const auto scroll = [hwnd](int code) {
        return MessageEntry{WM_HSCROLL, seq::wparam | seq::lparam, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(hwnd)};
    };
    const int parts[] = {8, 30, 90, 108};  // left arrow, track before and after the thumb, right arrow
    for (const int x : parts) ASSERT_TRUE(click(x)) << x;
    const std::vector<MessageEntry> expected = {scroll(SB_LINELEFT), scroll(SB_PAGELEFT), scroll(SB_PAGERIGHT),
                                                scroll(SB_LINERIGHT)};
    EXPECT_TRUE(ExpectSequence(toOwner.Log(), expected, "a click on each part"));

    bar.SetScrollInfo(Info(0, 9, 10, 0));
    for (const int x : parts) ASSERT_TRUE(click(x)) << x;
    ASSERT_TRUE(click(60));
    EXPECT_TRUE(ExpectSequence(toOwner.Log(), expected, "nothing more while the page covers the range"));
    EXPECT_TRUE(ExpectSequence(toParent.Log(), {}, "the parent"));
}

// The second arrow of a skinned bar on screen, under the real pointer: hover,
// pressed, normal while held with the pointer on the track, pressed again when
// it comes back, hover after the release, normal once the pointer has left.
TEST(ScrollBar, ArrowFrameFollowsThePointer)
{
    const COLORREF frames[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(90, 90, 90)};
    ShownBar shown(116, Info(0, 99, 10, 0));
    ASSERT_TRUE(shown.created);
    CKelScrollSkin skin;
    skin.secondArrow.SetImage(
        LoadImage(WriteBmp("scroll_frames.bmp", 64, 16, [&](int x, int) { return frames[x / 16]; }).c_str()));
    shown.bar.SetSkin(std::move(skin));
    POINT arrow{8, 108};
    ClientToScreen(shown.hwnd, &arrow);
    const auto shows = [&](COLORREF colour) {
        return PumpUntil(kUiDeadline, [&] {
            const HDC screen = GetDC(nullptr);
            const COLORREF shownColour = GetPixel(screen, arrow.x, arrow.y);
            ReleaseDC(nullptr, screen);
            return shownColour == colour;
        });
    };
    EXPECT_TRUE(shows(frames[0])) << "normal";
    ASSERT_TRUE(shown.PointAt({8, 108}));
    EXPECT_TRUE(shows(frames[1])) << "hover";
    real_input::LeftDown();
    EXPECT_TRUE(shows(frames[2])) << "pressed";
    ASSERT_TRUE(shown.PointAt({8, 60}));
    EXPECT_TRUE(shows(frames[0])) << "held with the pointer on the track";
    ASSERT_TRUE(shown.PointAt({8, 108}));
    EXPECT_TRUE(shows(frames[2])) << "held with the pointer back on it";
    real_input::LeftUp();
    ASSERT_TRUE(shown.Seen(WM_LBUTTONUP));
    EXPECT_TRUE(shows(frames[1])) << "released over it";
    ASSERT_TRUE(shown.PointAt({60, 108}));
    EXPECT_TRUE(shows(frames[0])) << "the pointer beside the bar";
}
