// CKelMemDC and CKelPictureBox: off-screen copies, frames from the colour set,
// the animation timer, remote images, clicks, click sounds, cursor and tooltip.
#include "controls/KelCursor.h"
#include "controls/KelMemDC.h"
#include "controls/KelPictureBox.h"
#include "services/FileCacheSystem.h"
#include "services/SoundSystem.h"
#include "tests/cache/http_test_support.h"
#include "tests/images/image_test_support.h"
#include "tests/support/MessageLog.h"
#include "tests/support/Pump.h"
#include "tests/support/RecordingWindow.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

const auto* const g_environment = testing::AddGlobalTestEnvironment(new ModuleEnvironmentScope);

constexpr COLORREF kFace = RGB(1, 2, 3);
constexpr COLORREF kLight = RGB(10, 20, 30);
constexpr COLORREF kHighlight = RGB(40, 50, 60);
constexpr COLORREF kShadow = RGB(70, 80, 90);
constexpr COLORREF kDarkShadow = RGB(100, 110, 120);
constexpr COLORREF kWindow = RGB(200, 210, 220);

CKelColorSet Colors()
{
    return ColorSetOf({{UI_COLOR_FACE3D, kFace},
                       {UI_COLOR_LIGHT3D, kLight},
                       {UI_COLOR_HIGHLIGHT3D, kHighlight},
                       {UI_COLOR_SHADOW3D, kShadow},
                       {UI_COLOR_DKSHADOW3D, kDarkShadow},
                       {UI_COLOR_WINDOW, kWindow}});
}

// Parents are hidden unless shown; shown, they stand topmost at kShownAt,
// clear of other windows.
constexpr POINT kShownAt{600, 400};
const RecordingWindowOptions kShown{.shown = true, .at = kShownAt};

// Remote images and sounds come through the loopback server.
constexpr auto kArrival = 20s;

// What the window shows at (x, y) of its client area.
COLORREF ShownPixel(HWND hwnd, int x, int y)
{
    const HDC dc = GetDC(hwnd);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return colour;
}

// The local file the cache keeps for url, removed so that it must be fetched.
std::string FreshLocalPath(const std::string& url)
{
    char local[1024] = {};
    FileCacheSystem::Instance()->LocalPathFor(url.c_str(), local, sizeof local);
    DeleteFileA(local);
    return local;
}

// A short 8 kHz mono 16-bit WAV of silence.
void WriteWav(const std::string& path)
{
    const uint32_t samples = 800;
    const uint32_t dataBytes = samples * 2;
    const auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "RIFF" << u32(36 + dataBytes) << "WAVEfmt " << u32(16) << u16(1) << u16(1) << u32(8000) << u32(16000)
        << u16(2) << u16(16) << "data" << u32(dataBytes) << std::string(dataBytes, '\0');
}

struct FrameCase {
    const char* what;
    DWORD style;
    DWORD exStyle;
    std::vector<std::pair<POINT, COLORREF>> pixels;
};

} // namespace

TEST(MemDC, DrawsOffScreenAndCopiesBackOnlyItsRectangle)
{
    Dib target(20, 20, RGB(255, 255, 255));
    const RECT rect{5, 5, 15, 15};
    {
        CKelMemDC memory(target.Dc(), &rect);
        ASSERT_TRUE(memory.IsOffScreen());
        const RECT all{0, 0, 20, 20};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(memory.Get(), &all, red);
        DeleteObject(red);
        EXPECT_EQ(target.Pixel(6, 6), RGB(255, 255, 255)) << "nothing reaches the target before the end";
    }
    EXPECT_EQ(target.Pixel(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(target.Pixel(14, 14), RGB(255, 0, 0));
    EXPECT_EQ(target.Pixel(4, 4), RGB(255, 255, 255)) << "outside the rectangle";
    EXPECT_EQ(target.Pixel(15, 15), RGB(255, 255, 255));
}

// Both looks of every area are painted once, clipped to the area, in the
// target's coordinates; later shows only copy until the key or the areas
// change or the buffer is told to forget.
TEST(MemDC, TwoLookBufferPaintsBothLooksOnceThenCopies)
{
    constexpr COLORREF kPlain = RGB(255, 0, 0);
    constexpr COLORREF kLit = RGB(0, 255, 0);
    constexpr COLORREF kCorner = RGB(0, 0, 255);
    Dib target(40, 20, RGB(255, 255, 255));
    const std::vector<RECT> areas{{2, 2, 12, 6}, {20, 10, 26, 18}};
    int painted = 0;
    const auto paint = [&painted](HDC dc, const RECT& area, bool lit) {
        ++painted;
        const RECT all{0, 0, 40, 20};
        HBRUSH brush = CreateSolidBrush(lit ? kLit : kPlain);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        SetPixelV(dc, area.left, area.top, kCorner);
    };
    CKelTwoLookBuffer buffer;
    int key = 0;
    int other = 0;

    ASSERT_TRUE(buffer.Show(target.Dc(), &key, areas, false, paint));
    EXPECT_EQ(painted, 4);
    EXPECT_EQ(target.Pixel(2, 2), kCorner);
    EXPECT_EQ(target.Pixel(11, 5), kPlain);
    EXPECT_EQ(target.Pixel(20, 10), kCorner);
    EXPECT_EQ(target.Pixel(25, 17), kPlain);
    EXPECT_EQ(target.Pixel(12, 2), RGB(255, 255, 255)) << "outside the areas";
    EXPECT_EQ(target.Pixel(20, 9), RGB(255, 255, 255));

    ASSERT_TRUE(buffer.Show(target.Dc(), &key, areas, true, paint));
    EXPECT_EQ(painted, 4) << "the lit look is copied";
    EXPECT_EQ(target.Pixel(11, 5), kLit);
    EXPECT_EQ(target.Pixel(25, 17), kLit);
    EXPECT_EQ(target.Pixel(20, 10), kCorner);

    ASSERT_TRUE(buffer.Show(target.Dc(), &key, {areas[0]}, false, paint));
    EXPECT_EQ(painted, 6) << "other areas";
    ASSERT_TRUE(buffer.Show(target.Dc(), &other, {areas[0]}, false, paint));
    EXPECT_EQ(painted, 8) << "another key";
    buffer.Forget();
    ASSERT_TRUE(buffer.Show(target.Dc(), &other, {areas[0]}, true, paint));
    EXPECT_EQ(painted, 10) << "forgotten";
    EXPECT_EQ(target.Pixel(11, 5), kLit);
}

TEST(PictureBox, FramesFromTheColourSet)
{
    const std::vector<FrameCase> cases = {
        {"plain", 0, 0, {{{0, 0}, kWindow}, {{19, 19}, kWindow}}},
        {"border", WS_BORDER, 0, {{{0, 0}, kDarkShadow}, {{19, 19}, kDarkShadow}, {{1, 1}, kWindow}}},
        {"client edge", 0, WS_EX_CLIENTEDGE,
         {{{0, 0}, kShadow}, {{19, 19}, kHighlight}, {{1, 1}, kDarkShadow}, {{18, 18}, kLight}, {{2, 2}, kWindow}}},
        {"static edge", 0, WS_EX_STATICEDGE, {{{0, 0}, kShadow}, {{19, 19}, kHighlight}, {{1, 1}, kWindow}}},
        {"modal frame", 0, WS_EX_DLGMODALFRAME,
         {{{0, 0}, kLight},
          {{19, 19}, kDarkShadow},
          {{1, 1}, kHighlight},
          {{18, 18}, kShadow},
          {{2, 2}, kFace},
          {{17, 17}, kFace},
          {{3, 3}, kWindow}}},
    };
    RecordingWindow parent;
    for (const FrameCase& c : cases) {
        CKelPictureBox box;
        ASSERT_TRUE(box.CreateBox(WS_CHILD | c.style, c.exStyle, {0, 0, 20, 20}, parent.Get(), 1)) << c.what;
        EXPECT_FALSE(GetWindowLongA(box.GetSafeHwnd(), GWL_STYLE) & WS_BORDER) << c.what << ": no system border";
        box.SetColors(Colors());
        Dib dib(20, 20);
        box.Redraw(dib.Dc());
        for (const auto& [at, colour] : c.pixels) {
            EXPECT_EQ(dib.Pixel(at.x, at.y), colour) << c.what << " at " << at.x << "," << at.y;
        }
    }
}

TEST(PictureBox, TimerOnlyForImagesWithSeveralFrames)
{
    RecordingWindow parent;
    CKelPictureBox box;
    ASSERT_TRUE(box.CreateBox(WS_CHILD, 0, {0, 0, 20, 20}, parent.Get(), 1));
    Dib strip(40, 10, RGB(0, 0, 255));
    strip.Deselect();
    box.SetImage(LoadImageFromBitmap(strip.Bitmap(), TRUE, FALSE, 1, 0));
    EXPECT_FALSE(box.IsTimerRunning()) << "one frame";
    box.SetImage(LoadImageFromBitmap(strip.Bitmap(), TRUE, FALSE, 4, 100));
    EXPECT_TRUE(box.IsTimerRunning()) << "a four-cell strip";
    strip.Reselect();
}

// A click on a box that is not clickable only takes the focus; a clickable
// one also plays its sound and notifies the parent.
TEST(PictureBox, ClicksNotifyAndSoundOnlyWhenClickable)
{
    SoundSystem* sound = SoundSystem::Instance();
    ASSERT_EQ(sound->Start(), S_OK);
    const std::string wav = TempFile("picture_click.wav");
    WriteWav(wav);
    RecordingWindow parent(kShown);
    CKelPictureBox box;
    ASSERT_TRUE(box.CreateBox(WS_CHILD | WS_VISIBLE, 0, {0, 0, 20, 20}, parent.Get(), 7));
    box.SetClickSound(wav);
    SetFocus(parent.Get());
    parent.Log().Clear();
    SendMessageA(box.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageA(box.GetSafeHwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 3));
    EXPECT_TRUE(ExpectSequence(parent.Log(), {}, "not clickable"));
    EXPECT_EQ(sound->GetCount(), 0u) << "not clickable";
    EXPECT_EQ(GetFocus(), box.GetSafeHwnd()) << "the focus moves all the same";

    box.SetClickable(true);
    SendMessageA(box.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_EQ(sound->GetCount(), 1u) << "played once";
    SendMessageA(box.GetSafeHwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 3));
    EXPECT_TRUE(ExpectSequence(parent.Log(), {seq::Notify(NM_CLICK, 7, box.GetSafeHwnd()), seq::Notify(NM_RCLICK, 7)},
                               "clickable"));
    SoundSystem::Release();
}

// A remote image queued when it is set is drawn when it arrives, and animated
// when it has several frames, without any further call on the box.
TEST(PictureBox, RemoteImageIsDrawnAndAnimatedWhenItArrives)
{
    ASSERT_FALSE(ServerBase().empty()) << "loopback server not running";
    struct Case {
        const char* what;
        const char* colours;
        std::vector<COLORREF> frames;
    };
    const std::vector<Case> cases = {
        {"two frames", "ff0000,0000ff", {RGB(255, 0, 0), RGB(0, 0, 255)}},
        {"one frame", "00ff00", {RGB(0, 255, 0)}},
    };
    for (const Case& c : cases) {
        const std::string key = HeldKey(std::string("picture-") + c.colours);
        const std::string url = ServerUrl("/held/" + key + "/gif/20x20/" + c.colours);
        FreshLocalPath(url);
        RecordingWindow parent(kShown);
        CKelPictureBox box;
        ASSERT_TRUE(box.CreateBox(WS_CHILD | WS_VISIBLE, 0, {0, 0, 20, 20}, parent.Get(), 3)) << c.what;
        box.SetColors(Colors());
        box.SetImage(url.c_str());
        const HWND hwnd = box.GetSafeHwnd();
        InvalidateRect(hwnd, nullptr, TRUE);
        EXPECT_TRUE(PumpUntil(kArrival, [&] { return ShownPixel(hwnd, 5, 5) == kWindow; }))
            << c.what << ": before it arrives";
        EXPECT_FALSE(box.IsTimerRunning()) << c.what << ": nothing to animate yet";

        ASSERT_TRUE(ReleaseHeld(key)) << c.what;
        std::vector<bool> seen(c.frames.size());
        const auto allSeen = [&] {
            const COLORREF shown = ShownPixel(hwnd, 5, 5);
            for (size_t i = 0; i < c.frames.size(); ++i) seen[i] = seen[i] || NearColour(shown, c.frames[i], 2);
            return std::find(seen.begin(), seen.end(), false) == seen.end();
        };
        EXPECT_TRUE(PumpUntil(kArrival, allSeen)) << c.what << ": every frame shows";
        EXPECT_EQ(box.IsTimerRunning(), c.frames.size() > 1) << c.what;
        box.DestroyWindow();
    }
}

// With the timer painting from its own thread, the window's own painting
// waits for it; images swapped meanwhile are never drawn half-replaced.
class CountingBox : public CKelPictureBox {
public:
    std::atomic<int> inside{0};
    std::atomic<int> most{0};
    std::atomic<int> timerPaints{0};
    std::atomic<int> windowPaints{0};
    DWORD windowThread = GetCurrentThreadId();

protected:
    void DrawContent(HDC, const RECT&) override
    {
        const int now = ++inside;
        int seen = most;
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        Sleep(1);
        ++(GetCurrentThreadId() == windowThread ? windowPaints : timerPaints);
        --inside;
    }
};

TEST(PictureBox, TimerAndWindowPaintsNeverInterleave)
{
    Dib strip(40, 10, RGB(0, 0, 255));
    strip.Deselect();
    for (int mode : {CKelPictureBox::DRAW_MODE_MMTIMER, CKelPictureBox::DRAW_MODE_TRTIMER}) {
        // Shown: the timer draws only a box that shows.
        RecordingWindow parent(kShown);
        CountingBox box;
        ASSERT_TRUE(box.CreateBox(WS_CHILD | WS_VISIBLE, 0, {0, 0, 20, 20}, parent.Get(), 1));
        box.SetDrawMode(mode);
        box.SetImage(LoadImageFromBitmap(strip.Bitmap(), TRUE, FALSE, 4, 100));
        ASSERT_TRUE(box.IsTimerRunning()) << mode;
        Dib target(20, 20);
        int swappedAt = 0;
        const DWORD start = GetTickCount();
        while (box.timerPaints < 20 && GetTickCount() - start < 20000) {
            SendMessageA(box.GetSafeHwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(target.Dc()), 0);
            // A new image restarts the timer: swap only once it has ticked.
            if (box.timerPaints > swappedAt) {
                swappedAt = box.timerPaints;
                box.SetImage(LoadImageFromBitmap(strip.Bitmap(), TRUE, FALSE, 4, 100));
            }
        }
        box.DestroyWindow();
        EXPECT_GE(box.timerPaints, 20) << mode;
        EXPECT_GT(box.windowPaints, 0) << mode;
        EXPECT_EQ(box.most, 1) << mode << ": one paint at a time";
    }
    strip.Reselect();
}

// A box on a shown parent, animating a four-frame strip on the timer of a
// draw mode.
template <class Box>
struct AnimatedBox {
    Dib strip{40, 10, RGB(0, 0, 255)};
    RecordingWindow parent{kShown};
    Box box;

    explicit AnimatedBox(int mode)
    {
        strip.Deselect();
        EXPECT_TRUE(box.CreateBox(WS_CHILD | WS_VISIBLE, 0, {0, 0, 20, 20}, parent.Get(), 1));
        box.SetDrawMode(mode);
        box.SetImage(LoadImageFromBitmap(strip.Bitmap(), TRUE, FALSE, 4, 100));
    }
    ~AnimatedBox()
    {
        box.DestroyWindow();
        strip.Reselect();
    }
    // Another window over the parent, once the timer has had time to see it.
    static std::unique_ptr<RecordingWindow> Cover()
    {
        auto cover = std::make_unique<RecordingWindow>(kShown);
        PumpFor(std::chrono::milliseconds(200));
        return cover;
    }
};

// Under another window the timer draws nothing, so pictures stacked under
// other windows cost nothing; shown again, the box is drawn again.
TEST(PictureBox, CoveredBoxTimerDrawsNothing)
{
    AnimatedBox<CountingBox> animated(CKelPictureBox::DRAW_MODE_TRTIMER);
    CountingBox& box = animated.box;
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return box.timerPaints > 2; })) << "it animates while shown";
    auto cover = animated.Cover();
    const int covered = box.timerPaints;
    PumpFor(std::chrono::milliseconds(500));
    EXPECT_EQ(box.timerPaints, covered) << "drawn under another window";
    cover.reset();
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return box.timerPaints > covered; })) << "shown again";
}

// The timer of window messages ticks in the message loop: under another
// window it slows down (ten ticks a second while shown, two or three under the
// cover), so boxes stacked under others leave the loop free; shown again, it
// takes its pace again.
TEST(PictureBox, CoveredBoxWindowMessageTimerSlowsDown)
{
    class TickingBox : public CKelPictureBox {
    public:
        int ticks = 0;

    protected:
        bool OnTimer(IKelTimer* timer) override
        {
            ++ticks;
            return CKelPictureBox::OnTimer(timer);
        }
    };
    AnimatedBox<TickingBox> animated(CKelPictureBox::DRAW_MODE_WMTIMER);
    TickingBox& box = animated.box;
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return box.ticks > 2; })) << "it animates while shown";
    auto cover = animated.Cover();
    const int covered = box.ticks;
    PumpFor(std::chrono::milliseconds(1000));
    EXPECT_LT(box.ticks - covered, 5) << "its timer kept its pace under another window";
    cover.reset();
    // The first slow tick sees the box shown again.
    PumpFor(std::chrono::milliseconds(700));
    const int shown = box.ticks;
    PumpFor(std::chrono::milliseconds(1000));
    EXPECT_GE(box.ticks - shown, 5) << "shown again, it takes its pace again";
}

// "http://" click sounds are handed to the file cache and its local file kept;
// other text is kept as it is; without a file cache there is no sound.
TEST(PictureBox, RemoteClickSoundIsTheCachedFile)
{
    ASSERT_FALSE(ServerBase().empty()) << "loopback server not running";
    SoundSystem* sound = SoundSystem::Instance();
    ASSERT_EQ(sound->Start(), S_OK);
    RecordingWindow parent;
    CKelPictureBox box;
    ASSERT_TRUE(box.CreateBox(WS_CHILD, 0, {0, 0, 20, 20}, parent.Get(), 2));
    box.SetClickable(true);

    const std::string ready = ServerUrl("/sized/64/picture-ready.wav");
    const std::string readyPath = FreshLocalPath(ready);
    WriteWav(readyPath);
    box.SetClickSound(ready);
    EXPECT_EQ(box.GetClickSound(), readyPath);
    SendMessageA(box.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_EQ(sound->GetCount(), 1u) << "the cached file plays";

    const std::string pending = ServerUrl("/sized/64/picture-pending.wav");
    const std::string pendingPath = FreshLocalPath(pending);
    box.SetClickSound(pending);
    EXPECT_EQ(box.GetClickSound(), pendingPath);
    EXPECT_TRUE(PumpUntil(kArrival, [&] { return FileExistsAt(pendingPath); })) << "fetched by the cache";
    EXPECT_EQ(ReadWholeFile(pendingPath), ExpectedContent("picture-pending.wav", 64));

    box.SetClickSound("sounds\\click.wav");
    EXPECT_EQ(box.GetClickSound(), "sounds\\click.wav");

    FileCacheSystem::Release();
    box.SetClickSound(ready);
    EXPECT_EQ(box.GetClickSound(), "");
    SendMessageA(box.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    FileCacheSystem::Instance();
    SoundSystem::Release();
}

// The hand over a clickable box and the arrow otherwise, shown at once when
// the pointer is over the box.
TEST(PictureBox, HandCursorWhenClickable)
{
    EXPECT_EQ(KelHandCursor(), LoadCursor(nullptr, IDC_HAND));
    RecordingWindow parent(kShown);
    CKelPictureBox box;
    ASSERT_TRUE(box.CreateBox(WS_CHILD | WS_VISIBLE, 0, {0, 0, 20, 20}, parent.Get(), 4));
    const HWND hwnd = box.GetSafeHwnd();
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    SendMessageA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), arrow);

    SetCursorPos(kShownAt.x + 5, kShownAt.y + 5);
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return WindowFromPoint({kShownAt.x + 5, kShownAt.y + 5}) == hwnd; }));
    box.SetClickable(true);
    EXPECT_EQ(GetCursor(), KelHandCursor()) << "at once";
    SetCursor(arrow);
    SendMessageA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), KelHandCursor());
    box.SetClickable(false);
    EXPECT_EQ(GetCursor(), arrow);
}

// The first text makes the tooltip with the whole client area as one tool
// under the box's id; later texts only change the text; pointer messages for
// the box reach the tooltip, and the tooltip goes with the box.
TEST(PictureBox, TooltipCoversTheBoxWithOneTool)
{
    RecordingWindow parent(kShown);
    CKelPictureBox box;
    ASSERT_TRUE(box.CreateBox(WS_CHILD | WS_VISIBLE, 0, {0, 0, 30, 20}, parent.Get(), 9));
    const HWND hwnd = box.GetSafeHwnd();
    EXPECT_EQ(box.GetToolTip(), nullptr);
    box.SetToolTipText("first");
    const HWND tip = box.GetToolTip();
    ASSERT_TRUE(tip);
    box.SetToolTipText("second text");
    EXPECT_EQ(box.GetToolTip(), tip);
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);

    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    ASSERT_TRUE(SendMessageA(tip, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_EQ(tool.hwnd, hwnd);
    EXPECT_EQ(tool.uId, 9u);
    const RECT client{0, 0, 30, 20};
    EXPECT_TRUE(EqualRect(&tool.rect, &client));
    char text[80] = {};
    tool.lpszText = text;
    SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, "second text");

    SendMessageA(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 1);
    SetCursorPos(kShownAt.x + 10, kShownAt.y + 10);
    PostMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return IsWindowVisible(tip) != FALSE; }))
        << "relayed pointer messages show it";

    box.DestroyWindow();
    EXPECT_FALSE(IsWindow(tip));
}
