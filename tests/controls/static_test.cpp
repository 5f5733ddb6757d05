// Static texts and links: colours answered for the parent through the window
// layer's reflection, the skin showing through transparent texts, real hover
// and clicks on links.
#include "action/KelGdiHandle.h"
#include "controls/KelCursor.h"
#include "controls/KelLinkStatic.h"
#include "controls/KelStatic.h"
#include "services/SoundSystem.h"
#include "tests/images/image_test_support.h"
#include "tests/sound/sound_files.h"
#include "tests/support/CodePage.h"
#include "tests/support/MessageLog.h"
#include "tests/support/Pump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const auto* const g_environment = testing::AddGlobalTestEnvironment(new ModuleEnvironmentScope);

constexpr COLORREF kText = RGB(200, 0, 0);
constexpr COLORREF kHover = RGB(0, 0, 220);
constexpr COLORREF kFace = RGB(0, 128, 0);
// The parent's skin: stripes two rows high.
constexpr COLORREF kSkinA = RGB(250, 240, 120);
constexpr COLORREF kSkinB = RGB(120, 240, 250);
COLORREF SkinAt(int y) { return (y / 2) % 2 ? kSkinB : kSkinA; }

constexpr POINT kShownAt{500, 300};
constexpr SIZE kParentSize{240, 60};
constexpr RECT kControl{10, 20, 200, 40};
constexpr UINT kId = 7;

// A parent of the window layer that paints a striped skin and records what
// its controls tell it: the click sound count just before each WM_COMMAND.
class SkinnedParent : public CKelWindow {
public:
    static constexpr char kClass[] = "KelStaticTestParent";

    explicit SkinnedParent(bool shown)
    {
        RegisterWindowClass(kClass);
        const RECT rect{kShownAt.x, kShownAt.y, kShownAt.x + kParentSize.cx, kShownAt.y + kParentSize.cy};
        Create(kClass, "", WS_POPUP | (shown ? WS_VISIBLE : 0), shown ? WS_EX_TOPMOST : 0, rect, nullptr);
        if (shown) SetForegroundWindow(GetSafeHwnd());
    }

    MessageLog log;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override
    {
        if (msg == WM_COMMAND) {
            log.AddEvent("sounds:" + std::to_string(SoundSystem::Instance()->GetCount()));
            log.Add(GetSafeHwnd(), msg, wparam, lparam);
        }
        if (msg == WM_ERASEBKGND) {
            const auto dc = reinterpret_cast<HDC>(wparam);
            for (int y = 0; y < kParentSize.cy; y += 2) {
                const RECT row{0, y, kParentSize.cx, y + 2};
                const HBRUSH brush = CreateSolidBrush(SkinAt(y));
                FillRect(dc, &row, brush);
                DeleteObject(brush);
            }
            return 1;
        }
        return CKelWindow::WindowProc(msg, wparam, lparam);
    }
};

struct Seen {
    int colour = 0;    // pixels of the colour asked for
    int face = 0;      // pixels of the face colour
    int offSkin = 0;   // pixels that are neither the colour nor the skin
};

// Pixels of the control's client area from column x on, as shown.
Seen Look(HWND control, COLORREF colour, int fromX = 0)
{
    RECT client{};
    GetClientRect(control, &client);
    Dib shot(client.right, client.bottom);
    CaptureClient(control, shot);
    Seen seen;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = fromX; x < client.right; ++x) {
            const COLORREF pixel = shot.Pixel(x, y);
            seen.colour += pixel == colour;
            seen.face += pixel == kFace;
            seen.offSkin += pixel != colour && pixel != SkinAt(y + kControl.top);
        }
    }
    return seen;
}

void SendMouse(DWORD flags, POINT screen)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
}

// Real pointer input at a point of the parent's client area.
void MoveTo(POINT client) { SendMouse(MOUSEEVENTF_MOVE, {kShownAt.x + client.x, kShownAt.y + client.y}); }
void ClickAt(POINT client)
{
    MoveTo(client);
    SendMouse(MOUSEEVENTF_LEFTDOWN, {kShownAt.x + client.x, kShownAt.y + client.y});
    SendMouse(MOUSEEVENTF_LEFTUP, {kShownAt.x + client.x, kShownAt.y + client.y});
}

LOGFONTA FontOf(HFONT font)
{
    LOGFONTA face{};
    GetObjectA(font, sizeof face, &face);
    return face;
}

// Text without anti-aliasing, so every pixel is either ink or what lies beneath.
CKelGdiHandle<HFONT> SharpFont(int height = -13)
{
    return CKelGdiHandle<HFONT>(
        CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, ""));
}

// How wide text is in font.
LONG TextWidth(HFONT font, const char* text)
{
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return size.cx;
}

HFONT Font(const CKelWindow& window)
{
    return reinterpret_cast<HFONT>(SendMessageA(window.GetSafeHwnd(), WM_GETFONT, 0, 0));
}

} // namespace

// The parent answers WM_CTLCOLORSTATIC with what the static chose; a mode of
// 0 follows the static's type.
TEST(Static, AnswersItsParentsControlColour)
{
    struct Case {
        const char* what;
        DWORD type;
        int mode;
        int expected;
    };
    const std::vector<Case> cases = {
        {"text, mode from the type", SS_LEFT, 0, TRANSPARENT},
        {"text without word wrap, mode from the type", SS_LEFTNOWORDWRAP, 0, TRANSPARENT},
        {"gray rectangle, mode from the type", SS_GRAYRECT, 0, OPAQUE},
        {"white frame, mode from the type", SS_WHITEFRAME, 0, OPAQUE},
        {"text made opaque", SS_CENTER, OPAQUE, OPAQUE},
        {"rectangle made transparent", SS_BLACKRECT, TRANSPARENT, TRANSPARENT},
    };
    SkinnedParent parent(false);
    const HWND parentHwnd = parent.GetSafeHwnd();
    Dib dib(4, 4);
    for (const Case& c : cases) {
        CKelStatic label;
        ASSERT_TRUE(label.CreateStatic("x", WS_CHILD | c.type, kControl, parentHwnd, kId)) << c.what;
        label.Setup(kText, kFace, c.mode, "");
        EXPECT_EQ(label.GetBkMode(), c.expected) << c.what;
        const auto brush = reinterpret_cast<HBRUSH>(SendMessageA(
            parentHwnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dib.Dc()),
            reinterpret_cast<LPARAM>(label.GetSafeHwnd())));
        EXPECT_EQ(GetTextColor(dib.Dc()), kText) << c.what;
        EXPECT_EQ(GetBkMode(dib.Dc()), c.expected) << c.what;
        if (c.expected == TRANSPARENT) {
            EXPECT_EQ(brush, GetStockObject(NULL_BRUSH)) << c.what;
        } else {
            LOGBRUSH solid{};
            ASSERT_TRUE(GetObjectA(brush, sizeof solid, &solid)) << c.what;
            EXPECT_EQ(solid.lbStyle, static_cast<UINT>(BS_SOLID)) << c.what;
            EXPECT_EQ(solid.lbColor, kFace) << c.what;
            EXPECT_EQ(GetBkColor(dib.Dc()), kFace) << c.what;
        }
    }

    // A control without an object is left to the parent's default processing.
    const HWND foreign = CreateWindowExA(0, "STATIC", "x", WS_CHILD, 0, 0, 10, 10, parentHwnd, nullptr, nullptr, nullptr);
    const LRESULT expected = DefWindowProcA(parentHwnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dib.Dc()),
                                            reinterpret_cast<LPARAM>(foreign));
    EXPECT_EQ(SendMessageA(parentHwnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dib.Dc()),
                           reinterpret_cast<LPARAM>(foreign)),
              expected);
    DestroyWindow(foreign);
}

// A transparent label shows the parent's skin between its glyphs, and new
// text does not leave the old on the skin.
TEST(Static, TransparentLabelShowsTheSkinAndRepaintsUnderNewText)
{
    const CKelGdiHandle<HFONT> font = SharpFont();
    SkinnedParent parent(true);
    CKelStatic label;
    ASSERT_TRUE(label.CreateStatic("WWWWWWWWWWWW", WS_CHILD | WS_VISIBLE | SS_LEFT, kControl, parent.GetSafeHwnd(),
                                   kId));
    SendMessageA(label.GetSafeHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), FALSE);
    label.Setup(kText, kFace, TRANSPARENT, "");
    const HWND hwnd = label.GetSafeHwnd();
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return Look(hwnd, kText).colour > 20; })) << "the text shows";
    const Seen seen = Look(hwnd, kText);
    EXPECT_EQ(seen.face, 0) << "no background of its own";
    EXPECT_EQ(seen.offSkin, 0) << "only text and skin";

    SetWindowTextA(hwnd, "W");
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] {
        const Seen right = Look(hwnd, kText, 30);
        return right.colour == 0 && right.offSkin == 0;
    })) << "the skin is back where the old text was";
    EXPECT_GT(Look(hwnd, kText).colour, 0) << "the new text shows";
}

// A smaller font takes the text off part of the skin: the parent's skin comes
// back there instead of the old glyphs staying under the new ones.
TEST(Static, TransparentLabelRepaintsUnderANewFont)
{
    constexpr char kCaption[] = "WWWWWWWWWWWW";
    const CKelGdiHandle<HFONT> largeFont = SharpFont(-13);
    const CKelGdiHandle<HFONT> smallFont = SharpFont(-8);
    const LONG newEnd = TextWidth(smallFont.Get(), kCaption) + 2;
    ASSERT_LT(newEnd + 10, TextWidth(largeFont.Get(), kCaption)) << "the fonts differ enough to tell";
    SkinnedParent parent(true);
    CKelStatic label;
    ASSERT_TRUE(label.CreateStatic(kCaption, WS_CHILD | WS_VISIBLE | SS_LEFT, kControl, parent.GetSafeHwnd(), kId));
    SendMessageA(label.GetSafeHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(largeFont.Get()), FALSE);
    label.Setup(kText, kFace, TRANSPARENT, "");
    const HWND hwnd = label.GetSafeHwnd();
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return Look(hwnd, kText, newEnd).colour > 0; }))
        << "the large text reaches past where the small one will end";

    SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(smallFont.Get()), TRUE);
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] {
        const Seen right = Look(hwnd, kText, newEnd);
        return right.colour == 0 && right.offSkin == 0;
    })) << "only skin past the new text";
    const Seen seen = Look(hwnd, kText);
    EXPECT_GT(seen.colour, 0) << "the text in the small font shows";
    EXPECT_EQ(seen.offSkin, 0);
}

// Real pointer over a link: the hand, an underlined font and the hover colour;
// leaving restores the font and colour it had.
// A static's tooltip shows under the real pointer, with or without
// SS_NOTIFY (without it the pointer passes through to the parent), also
// after the static has moved.
TEST(Static, TooltipShowsUnderTheRealPointer)
{
    for (const DWORD notify : {0ul, static_cast<unsigned long>(SS_NOTIFY)}) {
        SCOPED_TRACE(notify);
        SkinnedParent parent(true);
        CKelStatic label;
        ASSERT_TRUE(label.CreateStatic("label", WS_CHILD | WS_VISIBLE | SS_LEFT | notify, kControl,
                                       parent.GetSafeHwnd(), kId));
        label.Setup(kText, kFace, TRANSPARENT, "the tip");
        const HWND tip = label.GetToolTip();
        ASSERT_NE(tip, nullptr);
        MoveTo({150, 50});
        PumpMessages();
        MoveTo({kControl.left + 5, kControl.top + 5});
        MoveTo({kControl.left + 7, kControl.top + 6});
        EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return IsWindowVisible(tip) != FALSE; }));
        MoveTo({150, 50});
        EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return !IsWindowVisible(tip); }));
        MoveWindow(label.GetSafeHwnd(), 30, 2, 150, 16, TRUE);
        MoveTo({35, 8});
        MoveTo({37, 9});
        EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return IsWindowVisible(tip) != FALSE; })) << "moved";
        MoveTo({150, 50});
        EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return !IsWindowVisible(tip); }));
    }
}

// Labels and links show text of the system code page: its letters (Hangul
// under 949, accented Latin under 1252) draw as themselves, a lone lead byte at
// the end is left out.
TEST(Static, LabelsAndLinksShowTheCodePageAndNoHalfCharacter)
{
    const CKelGdiHandle<HFONT> font = SharpFont();
    for (const bool isLink : {false, true}) {
        const auto shown = [&](const std::string& caption) {
            SkinnedParent parent(true);
            CKelStatic label;
            CKelLinkStatic link;
            const DWORD style = WS_CHILD | WS_VISIBLE | SS_LEFT;
            if (isLink) {
                EXPECT_TRUE(link.CreateLink(caption.c_str(), style, kControl, parent.GetSafeHwnd(), kId));
                link.SetupLink(kText, kFace, TRANSPARENT, "", kHover, "");
            } else {
                EXPECT_TRUE(label.CreateStatic(caption.c_str(), style, kControl, parent.GetSafeHwnd(), kId));
                label.Setup(kText, kFace, TRANSPARENT, "");
            }
            const HWND hwnd = isLink ? link.GetSafeHwnd() : label.GetSafeHwnd();
            SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
            EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return Look(hwnd, kText).colour > 0; })) << caption;
            Dib shot(kControl.right - kControl.left, kControl.bottom - kControl.top);
            CaptureClient(hwnd, shot);
            return shot.Bytes();
        };
        ExpectCodePageText(shown, isLink ? "link" : "label");
    }
}

TEST(LinkStatic, RealHoverShowsHandUnderlineAndHoverColour)
{
    const CKelGdiHandle<HFONT> font = SharpFont();
    const HFONT normal = font.Get();
    SkinnedParent parent(true);
    CKelLinkStatic link;
    ASSERT_TRUE(link.CreateLink("WWWWWWWW", WS_CHILD | WS_VISIBLE | SS_LEFT, kControl, parent.GetSafeHwnd(), kId));
    EXPECT_TRUE(GetWindowLongA(link.GetSafeHwnd(), GWL_STYLE) & SS_NOTIFY);
    SendMessageA(link.GetSafeHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(normal), TRUE);
    link.SetupLink(kText, kFace, TRANSPARENT, "", kHover, "");
    const HWND hwnd = link.GetSafeHwnd();
    MoveTo({150, 50});
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return Look(hwnd, kText).colour > 0; }));

    MoveTo({kControl.left + 5, kControl.top + 5});
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return link.IsHovered(); })) << "the pointer is over the link";
    EXPECT_EQ(GetCursor(), KelHandCursor());
    ASSERT_NE(link.GetUnderlinedFont(), nullptr);
    EXPECT_EQ(Font(link), link.GetUnderlinedFont());
    EXPECT_TRUE(FontOf(Font(link)).lfUnderline);
    EXPECT_STREQ(FontOf(Font(link)).lfFaceName, FontOf(normal).lfFaceName);
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] {
        const Seen seen = Look(hwnd, kHover);
        return seen.colour > 0 && seen.offSkin == 0;
    })) << "drawn in the hover colour only";

    MoveTo({150, 50});
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return !link.IsHovered(); })) << "left";
    EXPECT_TRUE(PumpUntil(kUiDeadline, [] { return GetCursor() != KelHandCursor(); })) << "no hand off the link";
    EXPECT_EQ(Font(link), normal);
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] {
        const Seen seen = Look(hwnd, kText);
        return seen.colour > 0 && seen.offSkin == 0;
    })) << "the normal colour again, nothing of the hover left";
}

// Hover after hover keeps one underlined font, made from the link's font,
// and the font from before each hover comes back; the font goes with the link.
TEST(LinkStatic, HoverCyclesMakeOneUnderlinedFont)
{
    SkinnedParent parent(false);
    HFONT underlined = nullptr;
    {
        CKelLinkStatic link;
        ASSERT_TRUE(link.CreateLink("link", WS_CHILD | WS_VISIBLE, kControl, parent.GetSafeHwnd(), kId));
        const HFONT normal = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        SendMessageA(link.GetSafeHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(normal), FALSE);
        link.SetupLink(kText, kFace, OPAQUE, "", kHover, "");
        const auto cycle = [&] {
            SendMessageA(link.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
            EXPECT_TRUE(link.IsHovered());
            EXPECT_EQ(link.GetTextColor(), kHover);
            SendMessageA(link.GetSafeHwnd(), WM_MOUSELEAVE, 0, 0);
            EXPECT_FALSE(link.IsHovered());
            EXPECT_EQ(link.GetTextColor(), kText);
            EXPECT_EQ(Font(link), normal);
        };
        cycle();
        underlined = link.GetUnderlinedFont();
        ASSERT_EQ(GetObjectType(underlined), static_cast<DWORD>(OBJ_FONT));
        for (int i = 0; i < 9; ++i) cycle();
        // Wine counts no GDI objects per process (GetGuiResources is 0): the
        // font is followed by its handle instead.
        EXPECT_EQ(link.GetUnderlinedFont(), underlined) << "made once";
        EXPECT_EQ(GetObjectType(underlined), static_cast<DWORD>(OBJ_FONT)) << "and kept";
        PumpMessages();
    }
    EXPECT_EQ(GetObjectType(underlined), 0u) << "deleted with the link";
}

// A real click plays the link's sound and then reports STN_CLICKED.
TEST(LinkStatic, ClickPlaysTheSoundThenNotifiesTheParent)
{
    SoundSystem* sound = SoundSystem::Instance();
    ASSERT_EQ(sound->Start(), S_OK);
    {
        SkinnedParent parent(true);
        CKelLinkStatic link;
        ASSERT_TRUE(link.CreateLink("click me", WS_CHILD | WS_VISIBLE, kControl, parent.GetSafeHwnd(), kId));
        link.SetupLink(kText, kFace, TRANSPARENT, "", kHover, Fixture("tone.wav"));
        EXPECT_EQ(link.GetClickSound(), Fixture("tone.wav"));
        PumpMessages();
        parent.log.Clear();
        ClickAt({kControl.left + 5, kControl.top + 5});
        EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return parent.log.Size() >= 2; }));
        EXPECT_TRUE(ExpectSequence(parent.log, {seq::Event("sounds:1"), seq::Command(STN_CLICKED, kId, link.GetSafeHwnd())},
                                   "a click"));
    }
    SoundSystem::Release();
}
