// Image buttons: the strip frame of each state on screen, real presses, drags
// and keys, the click rules of each button type, radio groups, the popup, the
// background the button paints on, and the click sound.
#include "action/KelGdiHandle.h"
#include "controls/KelButton.h"
#include "controls/KelToolTipCtrl.h"
#include "services/SoundSystem.h"
#include "services/StreamSound.h"
#include "tests/controls/RealInput.h"
#include "tests/images/image_test_support.h"
#include "tests/sound/sound_files.h"
#include "tests/support/MessageLog.h"
#include "tests/support/Pump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using namespace real_input;

namespace {

const auto* const g_environment = testing::AddGlobalTestEnvironment(new ModuleEnvironmentScope);

constexpr COLORREF kFrames[CKelImageStrip::kStateCount] = {RGB(200, 40, 40), RGB(40, 200, 40), RGB(40, 40, 200),
                                                          RGB(120, 120, 120)};
constexpr COLORREF kKey = CKelImage::kColourKey;
constexpr COLORREF kSkin = RGB(250, 240, 120);
constexpr SIZE kFrame{20, 24};
// A point inside every frame, clear of the key corner and of captions.
constexpr POINT kInFrame{10, 14};
// The key colour fills this corner of every frame: what lies beneath shows there.
constexpr POINT kInCorner{1, 1};
constexpr POINT kShownAt{400, 300};
constexpr SIZE kParentSize{300, 120};
constexpr POINT kAway{280, 100};
constexpr RECT kButton{10, 10, 110, 34};
constexpr UINT kId = 21;

CKelPtr<CKelImage> Strip()
{
    static const std::string file = WriteBmp("button_strip.bmp", 4 * kFrame.cx, kFrame.cy, [](int x, int y) {
        return x % kFrame.cx < 4 && y < 4 ? kKey : kFrames[x / kFrame.cx];
    });
    return LoadImage(file.c_str());
}

// A parent of the window layer, shown topmost, painting a plain skin on
// erase and on print, and recording the notifications its buttons post.
class Parent : public CKelWindow {
public:
    static constexpr char kClass[] = "KelButtonTestParent";

    Parent()
    {
        RegisterWindowClass(kClass);
        const RECT rect{kShownAt.x, kShownAt.y, kShownAt.x + kParentSize.cx, kShownAt.y + kParentSize.cy};
        Create(kClass, "", WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST, rect, nullptr);
        SetForegroundWindow(GetSafeHwnd());
        MoveTo(GetSafeHwnd(), kAway);
    }

    HWND Hwnd() const { return GetSafeHwnd(); }
    MessageLog log;
    // What it paints on erase and on print.
    COLORREF skin = kSkin;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override
    {
        switch (msg) {
        case WM_COMMAND:
            log.Add(GetSafeHwnd(), msg, wparam, lparam);
            return 0;
        case WM_ERASEBKGND:
        case WM_PRINTCLIENT: {
            const RECT all{0, 0, kParentSize.cx, kParentSize.cy};
            const CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(skin));
            FillRect(reinterpret_cast<HDC>(wparam), &all, brush.Get());
            return 1;
        }
        default:
            return CKelWindow::WindowProc(msg, wparam, lparam);
        }
    }
};

// What the screen shows at a client point of hwnd.
COLORREF Shown(HWND hwnd, POINT at)
{
    Dib shot(1, 1);
    const HDC dc = GetDC(hwnd);
    BitBlt(shot.Dc(), 0, 0, 1, 1, dc, at.x, at.y, SRCCOPY);
    ReleaseDC(hwnd, dc);
    return shot.Pixel(0, 0);
}

bool ShowsFrame(HWND hwnd, int frame)
{
    return PumpUntil(kUiDeadline, [&] { return Shown(hwnd, kInFrame) == kFrames[frame]; });
}

constexpr UINT kCheckStates = BST_CHECKED | BST_INDETERMINATE;

UINT Check(HWND hwnd) { return static_cast<UINT>(SendMessageA(hwnd, BM_GETCHECK, 0, 0)); }
UINT State(HWND hwnd) { return static_cast<UINT>(SendMessageA(hwnd, BM_GETSTATE, 0, 0)); }

// A real press and release inside the button, waited through.
void RealClick(HWND hwnd, POINT at = kInFrame)
{
    MoveTo(hwnd, at);
    LeftDown();
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return (State(hwnd) & BST_PUSHED) != 0; })) << "pressed";
    LeftUp();
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return !(State(hwnd) & BST_PUSHED); }))
        << "released";
}

// The look of a check state at kInFrame: checked shows the pressed frame,
// indeterminate the pressed frame half over the resting one, unchecked a
// resting frame (normal, or hover while the pointer is still there).
bool LooksChecked(COLORREF pixel, UINT check)
{
    const auto half = [](COLORREF under) {
        return RGB((GetRValue(kFrames[2]) + GetRValue(under)) / 2, (GetGValue(kFrames[2]) + GetGValue(under)) / 2,
                   (GetBValue(kFrames[2]) + GetBValue(under)) / 2);
    };
    switch (check) {
    case BST_CHECKED:
        return pixel == kFrames[2];
    case BST_INDETERMINATE:
        return NearColour(pixel, half(kFrames[0]), 3) || NearColour(pixel, half(kFrames[1]), 3);
    default:
        return pixel == kFrames[0] || pixel == kFrames[1];
    }
}

std::unique_ptr<CKelButton> MakeButton(const Parent& parent, DWORD style, const RECT& rect = kButton,
                                       UINT id = kId, const char* caption = "")
{
    auto button = std::make_unique<CKelButton>();
    EXPECT_TRUE(button->CreateButton(caption, WS_CHILD | WS_VISIBLE | style, rect, parent.Hwnd(), id));
    button->Setup(Strip(), "", "");
    return button;
}

} // namespace

// Hover shows frame 1; a press dragged out and released outside posts
// nothing; dragged back in it shows frame 2 again and releasing posts one
// BN_CLICKED.
TEST(Button, PressDraggedOutPostsNothingAndBackInClicksOnce)
{
    Parent parent;
    const auto button = MakeButton(parent, BS_PUSHBUTTON);
    const HWND hwnd = button->GetSafeHwnd();
    ASSERT_TRUE(ShowsFrame(hwnd, CKelImageStrip::kNormal));

    MoveTo(hwnd, kInFrame);
    EXPECT_TRUE(ShowsFrame(hwnd, CKelImageStrip::kHover)) << "hover";
    EXPECT_TRUE(button->IsHot());
    LeftDown();
    EXPECT_TRUE(ShowsFrame(hwnd, CKelImageStrip::kPressed)) << "pressed";
    MoveTo(parent.Hwnd(), kAway);
    EXPECT_TRUE(ShowsFrame(hwnd, CKelImageStrip::kNormal)) << "dragged out";
    LeftUp();
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return GetCapture() != hwnd; }));
    PumpFor(200ms);
    EXPECT_TRUE(ExpectSequence(parent.log, {}, "released outside"));

    MoveTo(hwnd, kInFrame);
    LeftDown();
    ASSERT_TRUE(ShowsFrame(hwnd, CKelImageStrip::kPressed));
    MoveTo(parent.Hwnd(), kAway);
    EXPECT_TRUE(ShowsFrame(hwnd, CKelImageStrip::kNormal)) << "dragged out";
    MoveTo(hwnd, kInFrame);
    EXPECT_TRUE(ShowsFrame(hwnd, CKelImageStrip::kPressed)) << "dragged back in";
    LeftUp();
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return parent.log.Size() > 0; }));
    PumpFor(200ms);
    EXPECT_TRUE(ExpectSequence(parent.log, {seq::Command(BN_CLICKED, kId, hwnd)}, "released inside"));
}

// Three real clicks per button type: the check state and look after each, and
// the notifications posted.
TEST(Button, ClickRulesOfEachType)
{
    struct Case {
        const char* what;
        DWORD type;
        UINT initial;
        UINT checks[3];
        bool notifies;
    };
    const Case cases[] = {
        {"push button", BS_PUSHBUTTON, BST_UNCHECKED, {0, 0, 0}, true},
        {"check box", BS_CHECKBOX, BST_UNCHECKED, {1, 0, 1}, true},
        {"automatic check box", BS_AUTOCHECKBOX, BST_CHECKED, {0, 1, 0}, true},
        {"three-state box", BS_AUTO3STATE, BST_UNCHECKED, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}, true},
        {"plain radio button", BS_RADIOBUTTON, BST_UNCHECKED, {0, 0, 0}, false},
        {"checked automatic radio", BS_AUTORADIOBUTTON, BST_CHECKED, {1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        Parent parent;
        const auto button = MakeButton(parent, c.type);
        const HWND hwnd = button->GetSafeHwnd();
        SendMessageA(hwnd, BM_SETCHECK, c.initial, 0);
        PumpMessages();
        parent.log.Clear();
        for (const UINT expected : c.checks) {
            RealClick(hwnd);
            EXPECT_EQ(Check(hwnd), expected) << c.what;
            if (c.type != BS_PUSHBUTTON) {
                EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return LooksChecked(Shown(hwnd, kInFrame), expected); }))
                    << c.what << ": the look of check state " << expected;
            }
        }
        const std::vector<MessageEntry> posted(c.notifies ? 3 : 0, seq::Command(BN_CLICKED, kId, hwnd));
        PumpUntil(kUiDeadline, [&] { return parent.log.Size() >= posted.size(); });
        PumpFor(100ms);
        EXPECT_TRUE(ExpectSequence(parent.log, posted, c.what));
    }
}

// Radios with and without WS_GROUP: a click checks the clicked one and
// unchecks the others, and every overlapping button hears of it, but not the
// group box around them or a static whose style shares the low bits.
TEST(Button, RadioGroupWithAndWithoutGroupStyle)
{
    constexpr UINT kRadioIds[3] = {31, 32, 33};
    constexpr UINT kOverlapId = 34;
    for (const DWORD group : {DWORD{WS_GROUP}, DWORD{0}}) {
        const char* what = group ? "with WS_GROUP" : "without WS_GROUP";
        Parent parent;
        std::vector<std::unique_ptr<CKelButton>> radios;
        for (int i = 0; i < 3; ++i) {
            const RECT rect{10 + 70 * i, 10, 70 + 70 * i, 34};
            radios.push_back(MakeButton(parent, BS_AUTORADIOBUTTON | (i == 0 ? group : 0), rect, kRadioIds[i]));
        }
        // Below the middle radio, overlapping its bottom row.
        const auto overlapping = MakeButton(parent, BS_CHECKBOX, RECT{80, 33, 140, 50}, kOverlapId);
        const HWND shaded = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_WHITERECT, 90, 33, 100, 45,
                                            parent.Hwnd(), reinterpret_cast<HMENU>(35), nullptr, nullptr);
        const HWND frame = CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 2, 2, 230, 60,
                                           parent.Hwnd(), reinterpret_cast<HMENU>(36), nullptr, nullptr);
        ASSERT_TRUE(shaded && frame);
        SendMessageA(radios[0]->GetSafeHwnd(), BM_SETCHECK, BST_CHECKED, 0);
        PumpMessages();
        parent.log.Clear();

        const HWND middle = radios[1]->GetSafeHwnd();
        RealClick(middle);
        const auto checks = [&] {
            return std::vector<UINT>{Check(radios[0]->GetSafeHwnd()), Check(middle), Check(radios[2]->GetSafeHwnd())};
        };
        EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return checks() == std::vector<UINT>{0, 1, 0}; })) << what;
        PumpUntil(kUiDeadline, [&] { return parent.log.Size() >= 2; });
        PumpFor(100ms);
        EXPECT_TRUE(ExpectSequence(parent.log,
                                   {seq::Command(BN_CLICKED, kRadioIds[1], middle),
                                    seq::Command(BN_CLICKED, kOverlapId, overlapping->GetSafeHwnd())},
                                   what));

        parent.log.Clear();
        RealClick(middle);
        PumpFor(200ms);
        EXPECT_EQ(checks(), (std::vector<UINT>{0, 1, 0})) << what;
        EXPECT_TRUE(ExpectSequence(parent.log, {}, std::string(what) + ": a click on the checked radio"));
    }
}

// Radios with no other window in their group. Without any WS_GROUP the walk
// back to the group's head comes round to the clicked radio, and the click
// still checks it alone and returns; with WS_GROUP on the first and the third
// there are two groups and a click leaves the other group's check alone.
TEST(Button, RadioGroupsOfRadiosAlone)
{
    struct Case {
        const char* what;
        DWORD styles[4];
        std::vector<std::vector<UINT>> checksAfterClick;
    };
    constexpr int kClicked[4] = {2, 0, 3, 1};
    const Case cases[] = {
        {"no WS_GROUP", {0, 0, 0, 0}, {{0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 1, 0, 0}}},
        {"two groups", {WS_GROUP, 0, WS_GROUP, 0}, {{0, 0, 1, 0}, {1, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 1}}},
    };
    for (const Case& c : cases) {
        Parent parent;
        std::vector<std::unique_ptr<CKelButton>> radios;
        for (int i = 0; i < 4; ++i) {
            const RECT rect{10 + 70 * i, 10, 70 + 70 * i, 34};
            radios.push_back(MakeButton(parent, BS_AUTORADIOBUTTON | c.styles[i], rect, kId + i));
        }
        const auto checks = [&] {
            std::vector<UINT> all;
            for (const auto& radio : radios) all.push_back(Check(radio->GetSafeHwnd()));
            return all;
        };
        for (size_t step = 0; step < std::size(kClicked); ++step) {
            const HWND clicked = radios[kClicked[step]]->GetSafeHwnd();
            parent.log.Clear();
            RealClick(clicked);
            EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return checks() == c.checksAfterClick[step]; }))
                << c.what << ", click " << step + 1 << " on radio " << kClicked[step];
            PumpUntil(kUiDeadline, [&] { return parent.log.Size() > 0; });
            PumpFor(100ms);
            EXPECT_TRUE(ExpectSequence(parent.log,
                                       {seq::Command(BN_CLICKED, kId + static_cast<UINT>(kClicked[step]), clicked)},
                                       c.what));
        }
    }
}

// BN_CLICKED is posted: nothing has reached the parent when the click
// returns, and one notification arrives once messages are pumped.
TEST(Button, ClickNotificationIsPosted)
{
    for (const DWORD type : {BS_PUSHBUTTON, BS_CHECKBOX, BS_AUTO3STATE, BS_AUTORADIOBUTTON}) {
        Parent parent;
        const auto button = MakeButton(parent, type);
        const HWND hwnd = button->GetSafeHwnd();
        PumpMessages();
        parent.log.Clear();
        SendMessageA(hwnd, BM_CLICK, 0, 0);
        EXPECT_EQ(parent.log.Size(), 0u) << "type " << type << ": sent during the click";
        PumpUntil(kUiDeadline, [&] { return parent.log.Size() > 0; });
        PumpFor(100ms);
        EXPECT_TRUE(ExpectSequence(parent.log, {seq::Command(BN_CLICKED, kId, hwnd)}, "type " + std::to_string(type)));
    }
}

// A click on an already checked automatic radio posts nothing but plays the
// click sound.
TEST(Button, CheckedRadioClickPlaysTheSoundOnly)
{
    SoundSystem* sound = SoundSystem::Instance();
    ASSERT_EQ(sound->Start(), S_OK);
    {
        Parent parent;
        const auto radio = MakeButton(parent, BS_AUTORADIOBUTTON);
        radio->SetClickSound(Fixture("tone.wav"));
        SendMessageA(radio->GetSafeHwnd(), BM_SETCHECK, BST_CHECKED, 0);
        const size_t before = sound->GetCount();
        RealClick(radio->GetSafeHwnd());
        EXPECT_EQ(sound->GetCount(), before + 1);
        PumpFor(100ms);
        EXPECT_TRUE(ExpectSequence(parent.log, {}, "a click on the checked radio"));
    }
    SoundSystem::Release();
}

// The same click with a capturing sound device: what it played is heard.
TEST(ButtonCapture, CheckedRadioClickIsHeard)
{
    const char* file = std::getenv("KEL_CAPTURE_FILE");
    if (!file) GTEST_SKIP() << "runs with a capturing sound device (KEL_CAPTURE_FILE)";
    SoundSystem* sound = SoundSystem::Instance();
    ASSERT_EQ(sound->Start(), S_OK);
    {
        Parent parent;
        const auto radio = MakeButton(parent, BS_AUTORADIOBUTTON);
        radio->SetClickSound(Fixture("tone.wav"));
        SendMessageA(radio->GetSafeHwnd(), BM_SETCHECK, BST_CHECKED, 0);
        RealClick(radio->GetSafeHwnd());
        ASSERT_EQ(sound->GetCount(), 1u);
        EXPECT_TRUE(PumpUntil(10s, [&] {
            const StreamSound* played = sound->GetSound(0);
            return !played || played->GetState() == StreamSound::kEnded || played->GetError() != 0;
        }));
        PumpFor(300ms);
    }
    SoundSystem::Release();
    // The writer is paced to real time and goes on after the device closes:
    // the capture is whole once the file has stopped growing for a while.
    const auto size = [file] {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        return GetFileAttributesExA(file, GetFileExInfoStandard, &data) ? data.nFileSizeLow : 0;
    };
    DWORD last = ~0u;
    auto grew = std::chrono::steady_clock::now();
    EXPECT_TRUE(PumpUntil(10s, [&] {
        if (size() != last) {
            last = size();
            grew = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - grew >= 500ms;
    })) << "the capture keeps growing";
    Pcm captured;
    ASSERT_TRUE(ReadWav(file, captured)) << file;
    int loud = 0;
    for (const int16_t sample : captured.samples) loud += sample > 4000 || sample < -4000;
    EXPECT_GT(loud, 1000) << "the capture is not silent";
}

// Space presses and releases a focused button as the standard one does; Enter
// alone does nothing outside a dialog.
TEST(Button, SpaceActivatesTheFocusedButton)
{
    struct Case {
        const char* what;
        DWORD type;
        UINT checkAfter;
    };
    const Case cases[] = {
        {"push button", BS_PUSHBUTTON, BST_UNCHECKED},
        {"automatic check box", BS_AUTOCHECKBOX, BST_CHECKED},
    };
    for (const Case& c : cases) {
        Parent parent;
        const auto button = MakeButton(parent, c.type | WS_TABSTOP);
        const HWND hwnd = button->GetSafeHwnd();
        SetFocus(hwnd);
        ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return (State(hwnd) & BST_FOCUS) != 0; })) << c.what;
        parent.log.Clear();
        Key(VK_RETURN);
        Key(VK_SPACE);
        EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return parent.log.Size() > 0; })) << c.what;
        PumpFor(100ms);
        EXPECT_TRUE(ExpectSequence(parent.log, {seq::Command(BN_CLICKED, kId, hwnd)}, c.what));
        EXPECT_EQ(Check(hwnd), c.checkAfter) << c.what;
        EXPECT_FALSE(State(hwnd) & BST_PUSHED) << c.what;
    }
}

// A disabled button shows the fourth frame and an embossed caption: white
// one pixel down and right of grey, nothing in the text colour.
TEST(Button, DisabledShowsFourthFrameAndEmbossedCaption)
{
    constexpr COLORREF kText = RGB(10, 90, 10);
    Parent parent;
    const auto button = MakeButton(parent, BS_PUSHBUTTON, kButton, kId, "WWW");
    const HWND hwnd = button->GetSafeHwnd();
    button->SetTextColor(kText);
    button->SetBackground(true, kSkin);
    EnableWindow(hwnd, FALSE);
    ASSERT_TRUE(ShowsFrame(hwnd, CKelImageStrip::kDisabled));

    const int width = kButton.right - kButton.left;
    const int height = kButton.bottom - kButton.top;
    Dib shot(width, height);
    CaptureClient(hwnd, shot);
    int grey = 0;
    int whiteBelowRightOfGrey = 0;
    int text = 0;
    for (int y = 0; y + 1 < height; ++y) {
        for (int x = kFrame.cx; x + 1 < width; ++x) {
            grey += shot.Pixel(x, y) == RGB(128, 128, 128);
            whiteBelowRightOfGrey += shot.Pixel(x, y) == RGB(128, 128, 128) &&
                                     shot.Pixel(x + 1, y + 1) == RGB(255, 255, 255);
            text += shot.Pixel(x, y) == kText;
        }
    }
    EXPECT_GT(grey, 5);
    EXPECT_GT(whiteBelowRightOfGrey, 0);
    EXPECT_EQ(text, 0);
}

// Without a state image the button is the standard one: the same pixels as a
// BUTTON made beside it.
TEST(Button, WithoutImagePaintsLikeAPlainButton)
{
    Parent parent;
    const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    CKelButton ours;
    ASSERT_TRUE(ours.CreateButton("Plain", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, kButton, parent.Hwnd(), kId));
    const RECT below{kButton.left, 60, kButton.right, 60 + kButton.bottom - kButton.top};
    const HWND plain = CreateWindowExA(0, "BUTTON", "Plain", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, below.left,
                                       below.top, below.right - below.left, below.bottom - below.top, parent.Hwnd(),
                                       reinterpret_cast<HMENU>(kId + 1), nullptr, nullptr);
    ASSERT_TRUE(plain);
    for (const HWND hwnd : {ours.GetSafeHwnd(), plain}) SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    const int width = kButton.right - kButton.left;
    const int height = kButton.bottom - kButton.top;
    const auto shot = [&](HWND hwnd) {
        Dib dib(width, height);
        const HDC dc = GetDC(hwnd);
        BitBlt(dib.Dc(), 0, 0, width, height, dc, 0, 0, SRCCOPY);
        ReleaseDC(hwnd, dc);
        return dib.Bytes();
    };
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return shot(ours.GetSafeHwnd()) == shot(plain); }));
    DestroyWindow(plain);
}

// What the button paints on, printed into a DIB that starts black: nothing
// of its own when off; the image; the colour; for the key colour the
// parent's own pixels.
TEST(Button, BackgroundItPaintsOn)
{
    const std::string file = WriteBmp("button_background.bmp", 100, 24, [](int, int) { return RGB(0, 90, 160); });
    struct Case {
        const char* what;
        std::function<void(CKelButton&)> set;
        COLORREF corner;
    };
    const Case cases[] = {
        {"off", [](CKelButton&) {}, RGB(0, 0, 0)},
        {"image", [&](CKelButton& b) { b.SetBackgroundImage(true, LoadImage(file.c_str())); }, RGB(0, 90, 160)},
        {"colour", [](CKelButton& b) { b.SetBackground(true, RGB(9, 8, 7)); }, RGB(9, 8, 7)},
        {"the parent's pixels", [](CKelButton& b) { b.SetBackground(true, kKey); }, kSkin},
    };
    for (const Case& c : cases) {
        Parent parent;
        const auto button = MakeButton(parent, BS_PUSHBUTTON);
        c.set(*button);
        Dib dib(100, 24, RGB(0, 0, 0));
        SendMessageA(button->GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib.Dc()), PRF_CLIENT);
        EXPECT_EQ(dib.Pixel(kInCorner.x, kInCorner.y), c.corner) << c.what;
        EXPECT_EQ(dib.Pixel(kInFrame.x, kInFrame.y), kFrames[0]) << c.what;
    }
}

// On the key colour the button shows its parent's own pixels beneath the
// strip's key corner: not its own earlier frame, nor a window lying over it,
// which a copy of the screen would bring back.
TEST(Button, KeyBackgroundIsTheParentsPixelsNotTheScreens)
{
    constexpr COLORREF kNewSkin = RGB(30, 160, 90);
    Parent parent;
    const auto button = MakeButton(parent, BS_PUSHBUTTON);
    const HWND hwnd = button->GetSafeHwnd();
    button->SetBackground(true, kKey);
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return Shown(hwnd, kInCorner) == kSkin; }));

    // The parent's skin changes; only the button paints again.
    parent.skin = kNewSkin;
    InvalidateRect(hwnd, nullptr, FALSE);
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return Shown(hwnd, kInCorner) == kNewSkin; }))
        << "the button's earlier frame shows through";

    // A black window over the button, then the button printed off screen.
    RECT screen = kButton;
    MapWindowPoints(parent.Hwnd(), nullptr, reinterpret_cast<POINT*>(&screen), 2);
    const HWND cover = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE | SS_BLACKRECT, screen.left,
                                       screen.top, screen.right - screen.left, screen.bottom - screen.top, nullptr,
                                       nullptr, nullptr, nullptr);
    ASSERT_TRUE(cover);
    UpdateWindow(cover);
    PumpMessages();
    Dib dib(100, 24, RGB(1, 2, 3));
    SendMessageA(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib.Dc()), PRF_CLIENT);
    EXPECT_EQ(dib.Pixel(kInCorner.x, kInCorner.y), kNewSkin) << "the window over the button shows through";
    EXPECT_EQ(dib.Pixel(kInFrame.x, kInFrame.y), kFrames[0]);
    DestroyWindow(cover);
}

// Both image draw modes, the colour-key blit and GDI+, show the same look for
// each check state.
TEST(Button, BothDrawModesShowTheCheckLooks)
{
    Parent parent;
    const auto box = MakeButton(parent, BS_AUTO3STATE);
    const HWND hwnd = box->GetSafeHwnd();
    for (const int mode : {1, CKelButton::kDrawGdiPlus}) {
        box->SetImageDrawMode(mode);
        for (const UINT check : {BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE}) {
            SendMessageA(hwnd, BM_SETCHECK, check, 0);
            Dib dib(100, 24);
            SendMessageA(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib.Dc()), PRF_CLIENT);
            EXPECT_TRUE(LooksChecked(dib.Pixel(kInFrame.x, kInFrame.y), check)) << "mode " << mode << ", check " << check;
        }
    }
}

// BM_SETSTATE TRUE shows the pressed look and FALSE takes it off, as for the
// standard button; the check state stays what it was.
TEST(Button, SetStatePressesWithoutTouchingTheCheck)
{
    for (const UINT check : {BST_UNCHECKED, BST_INDETERMINATE}) {
        Parent parent;
        const auto box = MakeButton(parent, BS_AUTO3STATE);
        const HWND hwnd = box->GetSafeHwnd();
        SendMessageA(hwnd, BM_SETCHECK, check, 0);
        SendMessageA(hwnd, BM_SETSTATE, TRUE, 0);
        EXPECT_EQ(State(hwnd) & (BST_PUSHED | kCheckStates), BST_PUSHED | check) << "check " << check;
        EXPECT_TRUE(ShowsFrame(hwnd, CKelImageStrip::kPressed)) << "check " << check;
        SendMessageA(hwnd, BM_SETSTATE, FALSE, 0);
        EXPECT_EQ(State(hwnd) & (BST_PUSHED | kCheckStates), check) << "check " << check;
        EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return LooksChecked(Shown(hwnd, kInFrame), check); }))
            << "check " << check;
    }
}

// Hovering shows the attached popup at the button's corner plus the offset;
// a check box the popup hides from is unchecked when it does not have the focus.
TEST(Button, PopupShowsOnHoverAndItsHidingUnchecks)
{
    Parent parent;
    const auto box = MakeButton(parent, BS_AUTOCHECKBOX);
    const HWND hwnd = box->GetSafeHwnd();
    CKelToolTipCtrl popup;
    ASSERT_TRUE(popup.CreateTip(RECT{0, 0, 10, 10}, parent.Hwnd(), false));
    popup.SetImage(Strip());
    box->SetPopup(&popup, 15, 40);
    EXPECT_EQ(popup.GetOwner(), hwnd);

    MoveTo(hwnd, kInFrame);
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return IsWindowVisible(popup.GetSafeHwnd()) != FALSE; }));
    RECT shown{};
    GetWindowRect(popup.GetSafeHwnd(), &shown);
    EXPECT_EQ(shown.left, kShownAt.x + kButton.left + 15);
    EXPECT_EQ(shown.top, kShownAt.y + kButton.top + 40);

    SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
    SetFocus(parent.Hwnd());
    PostMessageA(hwnd, CKelButton::WM_TIP_HIDDEN, 0, 0);
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return Check(hwnd) == BST_UNCHECKED; }));
}

// A state image of several frames animates on timer 1 until the button goes.
TEST(Button, SeveralFramesAnimate)
{
    Parent parent;
    CKelButton button;
    ASSERT_TRUE(button.CreateButton("", WS_CHILD | WS_VISIBLE, kButton, parent.Hwnd(), kId));
    button.Setup(LoadImage(WriteTwoFrameGif("button_animated.gif", 5).c_str()), "", "");
    EXPECT_TRUE(button.IsAnimating());
    EXPECT_TRUE(KillTimer(button.GetSafeHwnd(), CKelButton::kAnimationTimer)) << "timer 1 runs";

    CKelButton still;
    ASSERT_TRUE(still.CreateButton("", WS_CHILD | WS_VISIBLE, kButton, parent.Hwnd(), kId + 1));
    still.Setup(Strip(), "tip", "");
    EXPECT_FALSE(still.IsAnimating());
    EXPECT_NE(still.GetToolTip(), nullptr);
    EXPECT_TRUE(GetWindowLongA(still.GetToolTip(), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

// Hostile values: empty and inverted rectangles, a strip narrower than four
// pixels, a missing image, captions of odd bytes. The button paints, clicks
// and keeps its state without failing.
TEST(Button, SurvivesHostileValues)
{
    const std::string narrow = WriteBmp("button_narrow.bmp", 3, 2, [](int, int) { return RGB(1, 2, 3); });
    struct Case {
        const char* what;
        RECT rect;
        std::string image;
        std::string caption;
    };
    const Case cases[] = {
        {"empty rectangle", {10, 10, 10, 10}, "strip", "x"},
        {"inverted rectangle", {50, 50, 10, 10}, "strip", "x"},
        {"strip narrower than four frames", kButton, narrow, "x"},
        {"missing image", kButton, TempFile("no_such_strip.bmp"), "x"},
        {"odd bytes", kButton, "strip", std::string("\x81\xff\x01\x7f&&\t\r\n", 10)},
        {"long caption", kButton, "strip", std::string(5000, 'W')},
    };
    for (const Case& c : cases) {
        Parent parent;
        CKelButton button;
        ASSERT_TRUE(button.CreateButton(c.caption.c_str(), WS_VISIBLE | BS_AUTO3STATE, c.rect, parent.Hwnd(), kId))
            << c.what;
        button.Setup(c.image == "strip" ? Strip() : LoadImage(c.image.c_str()), c.caption, "");
        button.SetBackground(true, kKey);
        const HWND hwnd = button.GetSafeHwnd();
        Dib dib(120, 40);
        SendMessageA(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib.Dc()), PRF_CLIENT);
        UpdateWindow(hwnd);
        SendMessageA(hwnd, BM_CLICK, 0, 0);
        EXPECT_EQ(Check(hwnd), static_cast<UINT>(BST_CHECKED)) << c.what;
        PumpMessages();
        EXPECT_TRUE(IsWindow(hwnd)) << c.what;
    }
}
