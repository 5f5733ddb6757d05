// CKelTicker: the queue rules under a clock of the test's own, scrolling seen
// on the screen, destroy while ticking, the click callback, the four buttons.
#include "controls/KelCursor.h"
#include "controls/KelTicker.h"
#include "tests/controls/RealInput.h"
#include "tests/images/image_test_support.h"
#include "tests/support/CodePage.h"
#include "tests/support/MessageLog.h"
#include "tests/support/Pump.h"
#include "tests/support/RecordingWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace {

const auto* const g_environment = testing::AddGlobalTestEnvironment(new ModuleEnvironmentScope);

constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr UINT kId = 31;
constexpr POINT kShownAt{600, 400};
constexpr RECT kTicker{10, 10, 210, 40};

CKelColorSet Colors() { return ColorSetOf({{UI_COLOR_WINDOW, kPaper}, {UI_COLOR_TEXT, kInk}}); }

DWORD g_now = 0;
DWORD WINAPI TestNow() { return g_now; }

// Records what the window thread is handed back.
class RecordingTicker : public CKelTicker {
public:
    explicit RecordingTicker(CKelTickerQueue::Clock clock = nullptr) : CKelTicker(clock) {}

    std::vector<std::string> removed;
    bool removedOnOtherThread = false;
    std::atomic<int> ticks{0};

    bool OnTimer(IKelTimer* timer) override
    {
        ++ticks;
        return CKelTicker::OnTimer(timer);
    }

protected:
    void OnMessageRemoved(const TICKERMESSAGENODE& node) override
    {
        removed.push_back(node.text);
        removedOnOtherThread |= GetCurrentThreadId() != GetWindowThreadProcessId(GetSafeHwnd(), nullptr);
    }
};

std::string Joined(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts) joined += (joined.empty() ? "" : ",") + text;
    return joined;
}

// What a rectangle of the screen shows.
std::vector<COLORREF> ScreenRow(HWND hwnd, int y, int width)
{
    Dib shot(width, 1);
    POINT origin{0, y};
    ClientToScreen(hwnd, &origin);
    const HDC screen = GetDC(nullptr);
    BitBlt(shot.Dc(), 0, 0, width, 1, screen, origin.x, origin.y, SRCCOPY);
    ReleaseDC(nullptr, screen);
    std::vector<COLORREF> row;
    for (int x = 0; x < width; ++x) row.push_back(shot.Pixel(x, 0));
    return row;
}

// The leftmost column of ink the ticker shows on any row; -1 when none.
int LeftmostInk(HWND hwnd)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    int leftmost = -1;
    for (int y = 0; y < client.bottom; ++y) {
        const std::vector<COLORREF> row = ScreenRow(hwnd, y, client.right);
        for (int x = 0; x < client.right; ++x) {
            if (row[static_cast<size_t>(x)] != kPaper) {
                if (leftmost < 0 || x < leftmost) leftmost = x;
                break;
            }
        }
    }
    return leftmost;
}

void ClickClient(HWND hwnd, POINT point)
{
    real_input::MoveTo(hwnd, point);
    real_input::LeftDown();
    real_input::LeftUp();
}

int LineHeight()
{
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return metrics.tmHeight;
}

// Four buttons of 12 x 10 pixels.
void GiveButtons(CKelTicker& ticker)
{
    const std::string strip = WriteBmp("ticker_button.bmp", 48, 10, [](int x, int) { return RGB(x * 4, 0, 0); });
    ticker.SetButtonImages({LoadImage(strip.c_str()), LoadImage(strip.c_str()), LoadImage(strip.c_str()),
                            LoadImage(strip.c_str())});
}

// Clickable, growing 100 pixels down when expanded.
void ExpandClickable(CKelTicker& ticker)
{
    ticker.SetExpandDelta({0, 100});
    ticker.SetClickable(true);
}

// The queue rules, each case a series of steps on a standing ticker (stay
// 100 ms) whose clock the test moves.
struct Step {
    enum Op { kAdd, kRemove, kClear, kTick, kExpect } op;
    std::string text;       // kAdd: the text; kExpect: the queue, comma-joined
    DWORD value = 0;        // kAdd: time-out; kRemove: index; kTick: the time
    std::string current{};  // kExpect: the current text
};

Step Add(std::string text, DWORD timeout) { return {Step::kAdd, std::move(text), timeout}; }
Step Remove(DWORD index) { return {Step::kRemove, "", index}; }
Step Clear() { return {Step::kClear, ""}; }
Step TickAt(DWORD at) { return {Step::kTick, "", at}; }
Step Expect(std::string queue, std::string current) { return {Step::kExpect, std::move(queue), 0, std::move(current)}; }

struct QueueCase {
    const char* name;
    std::vector<Step> steps;
    std::string removed;  // what the window thread was handed, in order
};

TEST(Ticker, QueueRules)
{
    const QueueCase cases[] = {
        {"a queued text is refreshed, not added twice",
         {Add("a", 1000), Add("b", INFINITE), TickAt(900), Add("a", 1000), Expect("a,b", "b"), TickAt(1500),
          TickAt(1700), Expect("a,b", "b")},
         ""},
        {"without the refresh the same text times out",
         {Add("a", 1000), Add("b", INFINITE), TickAt(900), TickAt(1500), TickAt(1700), Expect("b", "b")},
         "a"},
        {"removing the message before the current keeps it current",
         {Add("a", INFINITE), Add("b", INFINITE), Add("c", INFINITE), TickAt(200), Expect("a,b,c", "b"), Remove(0),
          Expect("b,c", "b")},
         "a"},
        {"removing the current hands over to the next",
         {Add("a", INFINITE), Add("b", INFINITE), Add("c", INFINITE), Remove(0), Expect("b,c", "b")},
         "a"},
        {"time-out 0 leaves after one showing",
         {Add("a", 0), Add("b", INFINITE), TickAt(50), Expect("a,b", "a"), TickAt(200), Expect("b", "b")},
         "a"},
        {"time-out -1 never leaves",
         {Add("a", INFINITE), TickAt(200), TickAt(400), TickAt(4000000), Expect("a", "a")},
         ""},
        {"clearing hands every message over in queue order and leaves none current",
         {Add("a", INFINITE), Add("b", INFINITE), Add("c", INFINITE), TickAt(200), Clear(), Expect("", ""),
          Add("d", INFINITE), Expect("d", "d")},
         "a,b,c"},
        {"an index out of range removes nothing",
         {Add("a", INFINITE), Remove(1), Remove(static_cast<DWORD>(-1)), Expect("a", "a")},
         ""},
    };
    for (const QueueCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_now = 0;
        RecordingWindow parent;
        RecordingTicker ticker(&TestNow);
        ASSERT_TRUE(ticker.CreateTicker(WS_CHILD | WS_VISIBLE, 0, kTicker, parent.Get(), kId));
        ticker.SetType(CKelTicker::TICKER_TYPE_NONE);
        ticker.SetTiming(30, 2, 100);
        for (const Step& step : c.steps) {
            switch (step.op) {
            case Step::kAdd: ticker.AddMessage(step.text, nullptr, 0, step.value); break;
            case Step::kRemove: ticker.RemoveMessage(static_cast<int>(step.value)); break;
            case Step::kClear: ticker.ClearMessages(); break;
            case Step::kTick:
                g_now = step.value;
                EXPECT_TRUE(ticker.OnTimer(nullptr));
                break;
            case Step::kExpect: {
                EXPECT_EQ(Joined(ticker.Messages()), step.text);
                const std::vector<std::string> texts = ticker.Messages();
                const int current = ticker.CurrentIndex();
                EXPECT_EQ(current >= 0 ? texts[static_cast<size_t>(current)] : "", step.current);
                break;
            }
            }
        }
        PumpMessages();
        EXPECT_EQ(Joined(ticker.removed), c.removed);
        EXPECT_FALSE(ticker.removedOnOtherThread);
    }
}

// A banner under another window draws nothing on its ticks, yet moves on as
// if shown: the current message changes and time-outs remove messages, in
// the standing banner and in the expanded list. Shown again, it draws.
TEST(Ticker, CoveredBannerMovesOnButDrawsNothing)
{
    const struct {
        const char* name;
        bool expanded;
    } cases[] = {{"standing", false}, {"expanded list", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_now = 0;
        RecordingWindow parent({.shown = true, .at = kShownAt, .size = {300, 200}});
        RecordingTicker ticker(&TestNow);
        ASSERT_TRUE(ticker.CreateTicker(WS_CHILD | WS_VISIBLE, 0, kTicker, parent.Get(), kId));
        ticker.SetColors(Colors());
        ticker.SetType(CKelTicker::TICKER_TYPE_NONE);
        ticker.SetTiming(30, 2, 100);
        GiveButtons(ticker);
        ExpandClickable(ticker);
        ticker.AddMessage("a", nullptr, 0, 300);
        ticker.AddMessage("b", nullptr, 0, INFINITE);
        ticker.AddMessage("c", nullptr, 0, INFINITE);
        if (c.expanded) {
            ClickClient(ticker.GetButton(CKelTicker::kExpand), {3, 3});
            ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return ticker.IsExpanded(); }));
        }
        ASSERT_TRUE(ticker.OnTimer(nullptr));
        ASSERT_GT(ticker.DrawCount(), 0u) << "shown, it draws";

        auto cover = std::make_unique<RecordingWindow>(
            RecordingWindowOptions{.shown = true, .at = kShownAt, .size = {300, 200}});
        PumpMessages();
        const unsigned drawn = ticker.DrawCount();
        // Standing 100 ms each, "a" leaves the second time it is current.
        for (const DWORD at : {150u, 400u, 600u, 800u}) {
            g_now = at;
            ASSERT_TRUE(ticker.OnTimer(nullptr));
        }
        EXPECT_EQ(ticker.DrawCount(), drawn) << "drew under another window";
        EXPECT_EQ(Joined(ticker.Messages()), "b,c") << "the time-out went by";
        const std::vector<std::string> texts = ticker.Messages();
        const int current = ticker.CurrentIndex();
        EXPECT_EQ(current >= 0 ? texts[static_cast<size_t>(current)] : "", "b");
        ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return Joined(ticker.removed) == "a"; }));

        cover.reset();
        EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return ticker.OnTimer(nullptr) && ticker.DrawCount() > drawn; }))
            << "shown again, it draws";
    }
}

// Right to left, the text moves left on successive screenshots; a single
// message comes back from the right once it has left.
TEST(Ticker, RightToLeftTextMovesOnTheScreen)
{
    RecordingWindow parent({.shown = true, .at = kShownAt, .size = {300, 100}});
    CKelTicker ticker;
    ASSERT_TRUE(ticker.CreateTicker(WS_CHILD | WS_VISIBLE, 0, kTicker, parent.Get(), kId));
    ticker.SetColors(Colors());
    ticker.SetType(CKelTicker::TICKER_TYPE_RIGHT2LEFT);
    ticker.SetTiming(30, 4, 0);
    ticker.AddMessage("MMMM", nullptr, 0, INFINITE);
    ticker.Restart();
    const HWND hwnd = ticker.GetSafeHwnd();

    int first = -1;
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return (first = LeftmostInk(hwnd)) >= 0; }));
    int second = -1;
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] {
        second = LeftmostInk(hwnd);
        return second >= 0 && second < first;
    }));
    int third = -1;
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] {
        third = LeftmostInk(hwnd);
        return third >= 0 && third < second;
    }));
    // Gone on the left, then back in from the right half.
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return LeftmostInk(hwnd) > first; }));
}

// One run of ink on the screen, in client columns: '|' when made of thin
// strokes, '_' when of a line; either holds however much of the run a strip
// edge cuts off.
struct InkRun {
    char shape;
    int first;
    int last;
};

// The runs of ink the ticker shows, left to right; gaps narrower than a
// character join a run.
std::vector<InkRun> ShownRuns(HWND hwnd)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    Dib shot(client.right, client.bottom);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    const HDC screen = GetDC(nullptr);
    BitBlt(shot.Dc(), 0, 0, client.right, client.bottom, screen, origin.x, origin.y, SRCCOPY);
    ReleaseDC(nullptr, screen);
    const auto inked = [&](int x) {
        for (int y = 0; y < client.bottom; ++y) {
            if (shot.Pixel(x, y) != kPaper) return true;
        }
        return false;
    };
    std::vector<InkRun> runs;
    for (int x = 0; x < client.right;) {
        if (!inked(x)) {
            ++x;
            continue;
        }
        const int first = x;
        while (x < client.right && inked(x)) ++x;
        const char shape = x - first >= 4 ? '_' : '|';
        if (!runs.empty() && first - runs.back().last <= 8 && runs.back().shape == shape) {
            runs.back().last = x - 1;
        } else {
            runs.push_back({shape, first, x - 1});
        }
    }
    return runs;
}

// Every type, tick by tick under the test's clock: what the screen shows in
// the current message's place is the message a real click calls, a standing
// message is on screen while it stands, and a message gone by its time-out is
// gone from the screen too.
TEST(Ticker, EveryTypeShowsTheMessageAClickCalls)
{
    constexpr DWORD kTickMs = 20;
    constexpr int kStayMs = 100;
    RecordingWindow parent({.shown = true, .at = kShownAt, .size = {300, 100}});
    for (int type = CKelTicker::TICKER_TYPE_NONE; type <= CKelTicker::TICKER_TYPE_BOTTOM2TOP; ++type) {
        SCOPED_TRACE("type " + std::to_string(type));
        g_now = 0;
        CKelTicker ticker(&TestNow);
        ASSERT_TRUE(ticker.CreateTicker(WS_CHILD | WS_VISIBLE, 0, kTicker, parent.Get(), kId));
        const HWND hwnd = ticker.GetSafeHwnd();
        ticker.SetColors(Colors());
        ticker.SetType(type);
        ticker.SetTiming(30, 6, kStayMs);
        ticker.SetClickable(true);
        std::vector<char> clicked;
        const auto record = [&](const std::string& text, DWORD_PTR) { clicked.push_back(text[0]); };
        ticker.AddMessage("||||||", record, 0, INFINITE);
        ticker.AddMessage("______", record, 0, 1000);
        const int half = (kTicker.right - kTicker.left) / 2;
        int blanks = 0;
        for (int step = 0; step < 120; ++step) {
            SCOPED_TRACE("tick " + std::to_string(step));
            g_now += kTickMs;
            ASSERT_TRUE(ticker.OnTimer(nullptr));
            // The window's drawing reaches the screen when the thread idles.
            PumpMessages();
            const std::vector<InkRun> runs = ShownRuns(hwnd);
            const size_t before = clicked.size();
            // Alternate points: two clicks at one place would make a double click.
            ClickClient(hwnd, step % 2 ? POINT{5, 5} : POINT{60, 20});
            ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return clicked.size() > before; }));
            const char called = clicked.back();
            blanks = runs.empty() ? blanks + 1 : 0;
            // A message leaving may take a few blank ticks; one standing shows.
            EXPECT_LT(blanks, static_cast<int>(kStayMs / kTickMs)) << "a standing message is on screen";
            if (runs.empty()) continue;
            switch (type) {
            case CKelTicker::TICKER_TYPE_RIGHT2LEFT:
                // The current leads; its successor alone shows only in the
                // second half, the moment the current has left.
                EXPECT_TRUE(runs.front().shape == called || runs.front().first >= half)
                    << runs.front().shape << " at " << runs.front().first << ", called " << called;
                break;
            case CKelTicker::TICKER_TYPE_LEFT2RIGHT:
                EXPECT_TRUE(runs.back().shape == called || runs.back().last <= half)
                    << runs.back().shape << " at " << runs.back().last << ", called " << called;
                break;
            default:
                ASSERT_EQ(runs.size(), 1u);
                EXPECT_EQ(runs.front().shape, called);
                break;
            }
        }
        EXPECT_EQ(Joined(ticker.Messages()), "||||||") << "the second message timed out";
    }
}

// Destroyed while ticking, the ticker stops at once: the tick never asks the
// window thread for anything (so the wait for it cannot stall), no tick runs
// after, and its bitmaps and DCs are gone.
TEST(Ticker, DestroyWhileTickingStopsTheTickAndFreesItsGdiObjects)
{
    RecordingWindow parent({.shown = true, .at = kShownAt, .size = {300, 100}});
    RecordingTicker ticker;
    ASSERT_TRUE(ticker.CreateTicker(WS_CHILD | WS_VISIBLE, 0, kTicker, parent.Get(), kId));
    SendMessageA(ticker.GetSafeHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    ticker.SetColors(Colors());
    ticker.SetType(CKelTicker::TICKER_TYPE_RIGHT2LEFT);
    ticker.SetTiming(1, 50, 0);
    for (int i = 0; i < 50; ++i) ticker.AddMessage("message " + std::to_string(i), nullptr, 0, i % 2 ? 0 : INFINITE);
    const std::vector<HGDIOBJ> objects = ticker.GdiObjects();
    ASSERT_EQ(objects.size(), 6u);
    // Messages sent to the window from another thread.
    MessageSpy crossThread(ticker.GetSafeHwnd(), [](UINT) { return InSendMessage() != FALSE; });
    ticker.Restart();
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return ticker.ticks > 50 && !ticker.removed.empty(); }));

    EXPECT_TRUE(::DestroyWindow(ticker.GetSafeHwnd()));
    EXPECT_FALSE(ticker.IsTicking());
    const int ticks = ticker.ticks;
    PumpFor(100ms);
    EXPECT_EQ(ticker.ticks, ticks) << "no tick after the destroy";
    EXPECT_EQ(crossThread.Log().Size(), 0u);
    for (const HGDIOBJ object : objects) EXPECT_EQ(GetObjectType(object), 0u);
}

// A click calls the current message's callback with its text and data, with
// the lock free: the callback may add messages from another thread, and may
// destroy the ticking ticker.
TEST(Ticker, ClickCallbackRunsWithTheLockFreeAndMayDestroyTheTicker)
{
    RecordingWindow parent({.shown = true, .at = kShownAt, .size = {300, 100}});
    CKelTicker ticker;
    ASSERT_TRUE(ticker.CreateTicker(WS_CHILD | WS_VISIBLE, 0, kTicker, parent.Get(), kId));
    ticker.SetColors(Colors());
    ticker.SetType(CKelTicker::TICKER_TYPE_NONE);
    ticker.SetClickable(true);
    std::string text;
    DWORD_PTR data = 0;
    bool addedFromAnotherThread = false;
    std::atomic<bool> added{false};
    // Joined after the click, so a lock held by the callback fails the test
    // instead of hanging it.
    std::thread other;
    ticker.AddMessage("hello", [&](const std::string& clicked, DWORD_PTR value) {
        text = clicked;
        data = value;
        other = std::thread([&] {
            ticker.AddMessage("from another thread", nullptr, 0, INFINITE);
            added = true;
        });
        addedFromAnotherThread = PumpUntil(kUiDeadline, [&] { return added.load(); });
        ::DestroyWindow(ticker.GetSafeHwnd());
    }, 7, INFINITE);
    ticker.Restart();
    const HWND hwnd = ticker.GetSafeHwnd();
    ClickClient(hwnd, {20, 10});
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return !IsWindow(hwnd); }));
    if (other.joinable()) other.join();
    EXPECT_EQ(text, "hello");
    EXPECT_EQ(data, 7u);
    EXPECT_TRUE(addedFromAnotherThread);
    EXPECT_FALSE(ticker.IsTicking());
}

// Expanded, the banner lists every message; a click calls the one on the
// line under the pointer, and a click below the lines calls nobody.
TEST(Ticker, ExpandedListClickCallsTheMessageOnThatLine)
{
    RecordingWindow parent({.shown = true, .at = kShownAt, .size = {300, 200}});
    CKelTicker ticker;
    ASSERT_TRUE(ticker.CreateTicker(WS_CHILD | WS_VISIBLE, 0, kTicker, parent.Get(), kId));
    GiveButtons(ticker);
    ExpandClickable(ticker);
    std::vector<std::string> clicked;
    for (const char* text : {"first", "second", "third"}) {
        ticker.AddMessage(text, [&](const std::string& t, DWORD_PTR) { clicked.push_back(t); }, 0, INFINITE);
    }
    const HWND hwnd = ticker.GetSafeHwnd();
    ClickClient(ticker.GetButton(CKelTicker::kExpand), {3, 3});
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return ticker.IsExpanded(); }));
    const int line = LineHeight() + 2;
    ClickClient(hwnd, {20, 2 * line + line / 2});
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return !clicked.empty(); }));
    ClickClient(hwnd, {20, 3 * line + line / 2});
    PumpFor(100ms);
    EXPECT_EQ(Joined(clicked), "third");
}

// Expanded and clickable, the real pointer shows the hand over a message
// line and the arrow below the last one; collapsed, the hand anywhere.
TEST(Ticker, CursorOverTheExpandedList)
{
    RecordingWindow parent({.shown = true, .at = kShownAt, .size = {300, 200}});
    CKelTicker ticker;
    ASSERT_TRUE(ticker.CreateTicker(WS_CHILD | WS_VISIBLE, 0, kTicker, parent.Get(), kId));
    GiveButtons(ticker);
    ExpandClickable(ticker);
    for (const char* text : {"first", "second"}) ticker.AddMessage(text, nullptr, 0, INFINITE);
    const HWND hwnd = ticker.GetSafeHwnd();
    const HCURSOR hand = KelHandCursor();
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    const int line = LineHeight() + 2;
    const auto cursorAt = [&](POINT point, HCURSOR expected) {
        real_input::MoveTo(hwnd, point);
        return PumpUntil(kUiDeadline, [&] { return GetCursor() == expected; });
    };
    EXPECT_TRUE(cursorAt({20, 25}, hand)) << "collapsed: the hand anywhere";
    ClickClient(ticker.GetButton(CKelTicker::kExpand), {3, 3});
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return ticker.IsExpanded(); }));
    const struct {
        POINT point;
        bool onLine;
    } moves[] = {{{20, line / 2}, true}, {{20, 3 * line + line / 2}, false}, {{20, line + line / 2}, true},
                 {{20, 100}, false}};
    for (const auto& move : moves) {
        SCOPED_TRACE(move.point.y);
        EXPECT_TRUE(cursorAt(move.point, move.onLine ? hand : arrow));
    }
}

// The four buttons, clicked for real, resize the banner and swap each other.
TEST(Ticker, ButtonsExpandListAndRestore)
{
    RecordingWindow parent({.shown = true, .at = kShownAt, .size = {300, 200}});
    CKelTicker ticker;
    ASSERT_TRUE(ticker.CreateTicker(WS_CHILD | WS_VISIBLE, 0, kTicker, parent.Get(), kId));
    GiveButtons(ticker);
    ticker.SetExpandDelta({20, 40});
    const HWND hwnd = ticker.GetSafeHwnd();
    const auto rectInParent = [&] {
        RECT rect{};
        GetWindowRect(hwnd, &rect);
        MapWindowPoints(nullptr, parent.Get(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    };
    const auto shownButtons = [&] {
        std::string shown;
        for (const auto id : {CKelTicker::kExpand, CKelTicker::kListView, CKelTicker::kRestore,
                              CKelTicker::kCollapse}) {
            if (IsWindowVisible(ticker.GetButton(id))) shown += std::to_string(id) + " ";
        }
        return shown;
    };
    // The list-view button sits at the right end, 2 pixels in from the edges.
    RECT listView{};
    GetWindowRect(ticker.GetButton(CKelTicker::kListView), &listView);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&listView), 2);
    EXPECT_EQ(listView.right, kTicker.right - kTicker.left - 2);
    EXPECT_EQ(listView.top, 2);
    EXPECT_EQ(shownButtons(), "1000 1001 ");

    struct Press {
        CKelTicker::Button button;
        RECT rect;
        const char* shown;
    };
    const Press presses[] = {
        {CKelTicker::kExpand, {10, 10, 230, 80}, "1001 1003 "},
        {CKelTicker::kCollapse, {10, 10, 210, 40}, "1000 1001 "},
        {CKelTicker::kListView, {194, 10, 210, 24}, "1002 "},
        {CKelTicker::kRestore, {10, 10, 210, 40}, "1000 1001 "},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.button);
        ClickClient(ticker.GetButton(press.button), {3, 3});
        EXPECT_TRUE(PumpUntil(kUiDeadline, [&] {
            const RECT rect = rectInParent();
            return EqualRect(&press.rect, &rect) != FALSE;
        }));
        EXPECT_EQ(shownButtons(), press.shown);
    }
}

// With text set up for GDI+, the banner draws its message through the text
// path the other controls share, not with GDI. The anti-aliased greys differ
// between a DIB and the banner's own bitmaps, so where ink lies is compared:
// far closer to what the shared path draws than to what GDI draws.
// A message of the system code page: its letters (Hangul under 949, accented
// Latin under 1252) draw as themselves, a lone lead byte at the end is left
// out of the drawing and of the measure that centres it.
TEST(Ticker, MessagesShowTheCodePageAndNoHalfCharacter)
{
    const SIZE strip{kTicker.right - kTicker.left, kTicker.bottom - kTicker.top};
    const auto shown = [&](const std::string& message) {
        RecordingWindow parent({.shown = true, .at = kShownAt, .size = {300, 100}});
        CKelTicker ticker(&TestNow);
        EXPECT_TRUE(ticker.CreateTicker(WS_CHILD | WS_VISIBLE, 0, kTicker, parent.Get(), kId));
        ticker.SetColors(Colors());
        ticker.SetType(CKelTicker::TICKER_TYPE_NONE);
        ticker.AddMessage(message, nullptr, 0, INFINITE);
        EXPECT_TRUE(ticker.OnTimer(nullptr));
        std::vector<COLORREF> seen;
        EXPECT_TRUE(PumpUntil(kUiDeadline, [&] {
            seen.clear();
            for (int y = 0; y < strip.cy; ++y) {
                const std::vector<COLORREF> row = ScreenRow(ticker.GetSafeHwnd(), y, strip.cx);
                seen.insert(seen.end(), row.begin(), row.end());
            }
            return std::count_if(seen.begin(), seen.end(), [](COLORREF c) { return c != kPaper; }) > 0;
        })) << "the message shows";
        return seen;
    };
    // Centred by its measure: a lone lead byte that took room would move "A".
    ExpectCodePageText([&](const std::string& message) {
        const std::vector<COLORREF> seen = shown(message);
        return std::string(reinterpret_cast<const char*>(seen.data()), seen.size() * sizeof(COLORREF));
    }, "the ticker");
}

TEST(Ticker, DrawsTextThroughTheSharedTextPath)
{
    RecordingWindow parent({.shown = true, .at = kShownAt, .size = {300, 100}});
    CKelTicker ticker(&TestNow);
    ASSERT_TRUE(ticker.CreateTicker(WS_CHILD | WS_VISIBLE, 0, kTicker, parent.Get(), kId));
    const HWND hwnd = ticker.GetSafeHwnd();
    ticker.SetColors(Colors());
    ticker.SetType(CKelTicker::TICKER_TYPE_NONE);
    const auto font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const SIZE strip{kTicker.right - kTicker.left, kTicker.bottom - kTicker.top};
    CKelDrawText shared;
    {
        const Dib probe(1, 1);
        shared.SetGdiPlusFont(probe.Dc(), font);
    }
    shared.EnableGdiPlus(true);
    ASSERT_TRUE(shared.UsesGdiPlus());
    ticker.SetDrawText(shared);
    const std::string message = "Ticker WWW text";
    ticker.AddMessage(message, nullptr, 0, INFINITE);
    ASSERT_TRUE(ticker.OnTimer(nullptr));

    // The message centred at the top, as each path draws it.
    const auto drawn = [&](const CKelDrawText& text) {
        auto dib = std::make_unique<Dib>(strip.cx, strip.cy, kPaper);
        const HGDIOBJ old = SelectObject(dib->Dc(), font);
        SetBkMode(dib->Dc(), TRANSPARENT);
        SIZE size{};
        GetTextExtentPoint32A(dib->Dc(), message.c_str(), static_cast<int>(message.size()), &size);
        text.DrawAt(dib->Dc(), (strip.cx - size.cx) / 2, 0, size, message, kInk);
        SelectObject(dib->Dc(), old);
        GdiFlush();
        return dib;
    };
    const auto throughShared = drawn(shared);
    const auto throughGdi = drawn(CKelDrawText{});
    int offShared = 0;
    int offGdi = 0;
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] {
        offShared = offGdi = 0;
        int ink = 0;
        for (int y = 0; y < strip.cy; ++y) {
            const std::vector<COLORREF> row = ScreenRow(hwnd, y, strip.cx);
            for (int x = 0; x < strip.cx; ++x) {
                const bool shown = row[static_cast<size_t>(x)] != kPaper;
                ink += shown;
                offShared += shown != (throughShared->Pixel(x, y) != kPaper);
                offGdi += shown != (throughGdi->Pixel(x, y) != kPaper);
            }
        }
        return ink > 0;
    }));
    EXPECT_LT(offShared * 4, offGdi) << offShared << " pixels off the shared path's ink, " << offGdi
                                     << " off GDI's";
}

// WM_USER + 1 is a number other classes use too (PBM_SETRANGE,
// TTM_ACTIVATE, DM_SETDEFID): one the ticker did not post hands over nothing
// and frees nothing; its own removals still arrive, once each.
TEST(Ticker, ForeignRemovedMessagesAreIgnored)
{
    RecordingWindow parent;
    RecordingTicker ticker;
    ASSERT_TRUE(ticker.CreateTicker(WS_CHILD, 0, kTicker, parent.Get(), kId));
    const HWND hwnd = ticker.GetSafeHwnd();
    ticker.AddMessage("own", nullptr, 0, INFINITE);
    ASSERT_TRUE(ticker.RemoveMessage(0));
    const auto forged = std::make_unique<TICKERMESSAGENODE>();
    forged->text = "forged";
    const std::pair<WPARAM, LPARAM> foreign[] = {
        {0, reinterpret_cast<LPARAM>(forged.get())},
        {0, MAKELPARAM(0, 100)},
        {2, 0},
        {0x7FFF, reinterpret_cast<LPARAM>(forged.get())},
    };
    for (const auto& [wparam, lparam] : foreign) {
        SendMessageA(hwnd, CKelTicker::WM_MESSAGE_REMOVED, wparam, lparam);
        PostMessageA(hwnd, CKelTicker::WM_MESSAGE_REMOVED, wparam, lparam);
    }
    PumpMessages();
    EXPECT_EQ(Joined(ticker.removed), "own");
    EXPECT_EQ(forged->text, "forged");
}

// Hostile sizes and values draw nothing and break nothing.
TEST(Ticker, HostileValues)
{
    RecordingWindow parent;
    CKelTicker ticker;
    ASSERT_TRUE(ticker.CreateTicker(WS_CHILD, 0, RECT{0, 0, 0, 0}, parent.Get(), kId));
    ticker.SetMargins({50, 50, 50, 50});
    ticker.SetType(99);
    ticker.SetTiming(0, -5, -100);
    ticker.SetButtonImages({});
    ticker.AddMessage("", nullptr, 0, 0);
    ticker.AddMessage(std::string("\x81\xFF\0odd", 6), nullptr, 0, INFINITE);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(ticker.OnTimer(nullptr));
    MoveWindow(ticker.GetSafeHwnd(), 0, 0, 40, 10, FALSE);
    ticker.SetMargins({});
    for (int type = 0; type <= 4; ++type) {
        ticker.SetType(type);
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(ticker.OnTimer(nullptr));
    }
    EXPECT_FALSE(ticker.RemoveMessage(-1));
    EXPECT_FALSE(ticker.RemoveMessage(2));
    EXPECT_TRUE(ticker.RemoveMessage(0));
    PumpMessages();
}

} // namespace
