// CKelCaptureGuard on real windows: which points are over a view partly
// covered by a sibling and by top-level windows, how often the system is
// asked, and the capture taken, let go and refused to a press.
#include "controls/KelCaptureGuard.h"
#include "tests/support/Pump.h"
#include "tests/support/RecordingWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr POINT kShownAt{500, 300};
// Client points of the view (100 x 100): nothing over the first; a sibling
// over the second; a child of the view under the third; the fourth where the
// tests show a top-level window.
constexpr POINT kUncovered{20, 20};
constexpr POINT kUnderSibling{75, 25};
constexpr POINT kUnderChild{80, 80};
constexpr POINT kUnderPopup{20, 80};
// Long enough that a record never goes stale during a test.
constexpr DWORD kNeverStale = 600000;

// A shown parent holding the view at (10, 10), over the view's top right
// quarter a sibling, in its lower right quarter a child, and under its lower
// left quarter another sibling.
struct Scene {
    RecordingWindow parent{{.shown = true, .at = kShownAt, .size = {200, 200}}};
    RecordingWindow view{{.shown = true, .at = {10, 10}, .size = {100, 100}, .parent = parent.Get()}};
    RecordingWindow sibling{{.shown = true, .at = {60, 10}, .size = {100, 50}, .parent = parent.Get()}};
    RecordingWindow child{{.shown = true, .at = {60, 60}, .size = {40, 40}, .parent = view.Get()}};
    RecordingWindow under{{.shown = true, .at = {10, 70}, .size = {40, 40}, .parent = parent.Get()}};

    // A new child goes below its siblings: the sibling is lifted over the view.
    Scene() { Raise(sibling.Get()); }

    static void Raise(HWND window)
    {
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }

    HWND View() const { return view.Get(); }

    // A top-level window over the view's lower left quarter, shown without
    // activation, as a tip appears.
    std::unique_ptr<RecordingWindow> ShowPopup() const
    {
        POINT at{0, 60};
        ClientToScreen(View(), &at);
        return std::make_unique<RecordingWindow>(
            RecordingWindowOptions{.shown = true, .inactive = true, .at = at, .size = {40, 40}});
    }
};

} // namespace

// With a fresh record, points in the part nothing covered are over the view
// without asking; every other point inside the view asks, and the answer
// leaves out the sibling, a top-level window over it and a disabled view.
TEST(CaptureGuard, AnswersFromTheRecordOnlyWhereNothingCoversTheView)
{
    struct Case {
        const char* what;
        bool popupFirst;  // a top-level window over kUnderPopup before the record
        bool disable;     // the view disabled after the record
        POINT at;
        bool over;
        unsigned asked;  // times the system is asked after the record
    };
    const Case cases[] = {
        {"where nothing covers it", false, false, kUncovered, true, 0},
        {"under the sibling", false, false, kUnderSibling, false, 1},
        {"under its child", false, false, kUnderChild, false, 1},
        {"under a top-level window there before the record", true, false, kUnderPopup, false, 1},
        {"left of the client area", false, false, {-1, 20}, false, 0},
        {"right of the client area", false, false, {100, 20}, false, 0},
        {"the view disabled", false, true, kUncovered, false, 1},
    };
    for (const Case& c : cases) {
        Scene scene;
        const auto popup = c.popupFirst ? scene.ShowPopup() : nullptr;
        CKelCaptureGuard guard(kNeverStale);
        ASSERT_TRUE(guard.IsOver(scene.View(), kUncovered)) << c.what << ": the record";
        ASSERT_EQ(guard.Asked(), 1u) << c.what;
        if (c.disable) EnableWindow(scene.View(), FALSE);
        EXPECT_EQ(guard.IsOver(scene.View(), c.at), c.over) << c.what;
        EXPECT_EQ(guard.Asked() - 1, c.asked) << c.what;
    }
}

// A window put over the view after the record: asked at once, the system
// says so; from the record, within its freshness (a child raised, within
// the time its list of the windows above is kept).
TEST(CaptureGuard, SeesAWindowPutOverItAfterTheRecord)
{
    const struct {
        const char* what;
        std::function<std::unique_ptr<RecordingWindow>(Scene&)> cover;
    } cases[] = {
        {"a top-level window shown", [](Scene& scene) { return scene.ShowPopup(); }},
        {"a sibling raised",
         [](Scene& scene) {
             Scene::Raise(scene.under.Get());
             return nullptr;
         }},
    };
    for (const auto& c : cases) {
        Scene scene;
        CKelCaptureGuard guard;
        ASSERT_TRUE(guard.IsOver(scene.View(), kUnderPopup)) << c.what;
        const auto cover = c.cover(scene);
        EXPECT_FALSE(guard.IsOverNow(scene.View(), kUnderPopup)) << c.what << ": asked";
        EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return !guard.IsOver(scene.View(), kUnderPopup); }))
            << c.what << ": the record";
        EXPECT_TRUE(guard.IsOver(scene.View(), kUncovered)) << c.what << ": beside it";
    }
}

// Moves take the capture over the view and let it go elsewhere; a press it
// brings to the view from a window shown since is refused, and the capture
// goes.
TEST(CaptureGuard, HoldsTheCaptureWhileThePointerIsOver)
{
    Scene scene;
    const HWND view = scene.View();
    CKelCaptureGuard guard(kNeverStale);
    const struct {
        const char* what;
        POINT at;
        bool holds;
    } moves[] = {
        {"over", kUncovered, true},
        {"under the sibling", kUnderSibling, false},
        {"over again", kUncovered, true},
        {"outside", {-1, 20}, false},
        {"back", kUnderPopup, true},
    };
    for (const auto& move : moves) {
        EXPECT_EQ(guard.Follow(view, move.at), move.holds) << move.what;
        EXPECT_EQ(guard.Holds(), move.holds) << move.what;
        EXPECT_EQ(GetCapture() == view, move.holds) << move.what;
    }
    EXPECT_TRUE(guard.Accepts(view, kUnderPopup)) << "a press where the view is";
    const auto popup = scene.ShowPopup();
    EXPECT_TRUE(guard.Follow(view, kUnderPopup)) << "the record believed";
    EXPECT_FALSE(guard.Accepts(view, kUnderPopup)) << "a press on the window shown";
    EXPECT_FALSE(guard.Holds());
    EXPECT_NE(GetCapture(), view);
    EXPECT_TRUE(guard.Accepts(view, kUnderPopup)) << "without the capture the system chose the view";
}
