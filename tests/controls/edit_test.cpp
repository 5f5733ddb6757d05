// CKelEdit: real keys change the text and the colours follow the state; the
// skinned bars exist only for the scroll styles asked for, cover the edit's
// own through its region, follow its scrolling, and a real thumb drag
// scrolls the edit without the thumb jumping back; the IME rule.
#include "controls/KelEdit.h"
#include "tests/controls/EditTestParent.h"
#include "tests/controls/RealInput.h"
#include "tests/images/image_test_support.h"
#include "tests/support/CodePage.h"
#include "tests/support/Pump.h"
#include "tests/support/RecordingWindow.h"

#include <gtest/gtest.h>
#include <imm.h>

#include <string>

namespace {

const auto* const g_environment = testing::AddGlobalTestEnvironment(new ModuleEnvironmentScope);

constexpr UINT kId = 7;

constexpr COLORREF kFocusedText = RGB(200, 0, 0);
constexpr COLORREF kFocusedBack = RGB(255, 250, 200);
constexpr COLORREF kText = RGB(0, 0, 160);
constexpr COLORREF kBack = RGB(200, 250, 255);
constexpr COLORREF kDisabledText = RGB(90, 90, 90);
constexpr COLORREF kDisabledBack = RGB(210, 200, 190);

// An edit in the test's state colours on a shown parent.
struct ShownEdit {
    explicit ShownEdit(DWORD style, const RECT& rect = {10, 10, 210, 34})
    {
        created = edit.CreateEdit(0, WS_VISIBLE | style, rect, parent.GetSafeHwnd(), kId);
        hwnd = edit.GetSafeHwnd();
        edit.SetStateColors(CKelEdit::kFocused, kFocusedText, kFocusedBack);
        edit.SetStateColors(CKelEdit::kUnfocused, kText, kBack);
        edit.SetStateColors(CKelEdit::kDisabled, kDisabledText, kDisabledBack);
        UpdateWindow(parent.GetSafeHwnd());
    }

    HWND Bar(bool vertical) const
    {
        return GetDlgItem(parent.GetSafeHwnd(), vertical ? CKelEditSkin::kVerticalBarId : CKelEditSkin::kHorizontalBarId);
    }

    std::string Text() const
    {
        char text[256] = {};
        GetWindowTextA(hwnd, text, sizeof text);
        return text;
    }

    EditTestParent parent;
    CKelEdit edit;
    BOOL created = FALSE;
    HWND hwnd = nullptr;
};

// Whether some pixel of the client row y shows colour.
bool RowShows(HWND hwnd, int y, COLORREF colour)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    const HDC dc = GetDC(hwnd);
    bool found = false;
    for (int x = 0; x < client.right && !found; ++x) found = GetPixel(dc, x, y) == colour;
    ReleaseDC(hwnd, dc);
    return found;
}

std::string Lines(int count)
{
    std::string text;
    for (int line = 0; line < count; ++line) text += "line " + std::to_string(line) + "\r\n";
    return text;
}

} // namespace

TEST(Edit, RealKeysChangeTheTextAndColoursFollowTheState)
{
    ShownEdit shown(WS_BORDER | ES_AUTOHSCROLL);
    ASSERT_TRUE(shown.created);
    const HWND edit = shown.hwnd;
    RECT client{};
    GetClientRect(edit, &client);
    const POINT empty{client.right - 4, client.bottom / 2};
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return ShownAt(edit, empty) == kBack; })) << "unfocused";

    real_input::MoveTo(edit, {20, client.bottom / 2});
    real_input::LeftDown();
    real_input::LeftUp();
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return GetFocus() == edit; }));
    for (const WORD key : {'K', 'E', 'L'}) real_input::Key(key);
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return shown.Text() == "kel"; })) << shown.Text();
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return ShownAt(edit, empty) == kFocusedBack; })) << "focused";
    EXPECT_TRUE(RowShows(edit, client.bottom / 2, kFocusedText)) << "the typed text in the focused colour";
    EXPECT_EQ(shown.parent.log.Count(seq::Command(EN_CHANGE, kId)), 3u);

    SetFocus(shown.parent.GetSafeHwnd());
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return ShownAt(edit, empty) == kBack; })) << "unfocused again";
    EXPECT_TRUE(RowShows(edit, client.bottom / 2, kText));
    EnableWindow(edit, FALSE);
    // The system draws a disabled edit's text in its own grey: only the
    // background is the edit's to choose.
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return ShownAt(edit, empty) == kDisabledBack; })) << "disabled";
}

// The frame is drawn from the colour set and keeps it through the edit's own
// painting (a WS_BORDER edit paints its border in its client area); its
// dark-shadow ring takes the hover colour while the pointer is over it.
TEST(Edit, FrameKeepsItsColoursAndLightsUpUnderThePointer)
{
    ShownEdit shown(WS_BORDER | ES_AUTOHSCROLL);
    ASSERT_TRUE(shown.created);
    constexpr COLORREF kDark = RGB(0, 128, 0);
    constexpr COLORREF kHover = RGB(255, 128, 0);
    CKelColorSet colors{};
    colors[UI_COLOR_DKSHADOW3D] = kDark;
    colors[UI_COLOR_HOVER] = kHover;
    shown.edit.SetColors(colors);
    const HWND edit = shown.hwnd;
    const auto frame = [edit] {
        RECT window{};
        GetWindowRect(edit, &window);
        const HDC dc = GetWindowDC(edit);
        const COLORREF colour = GetPixel(dc, 0, (window.bottom - window.top) / 2);
        ReleaseDC(edit, dc);
        return colour;
    };
    const POINT away{300, 200};
    real_input::MoveTo(shown.parent.GetSafeHwnd(), away);
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return frame() == kDark; })) << frame();

    SetFocus(edit);
    for (const WORD key : {'A', 'B', 'C'}) real_input::Key(key);
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return shown.Text() == "abc"; })) << shown.Text();
    EXPECT_EQ(frame(), kDark) << "typed";
    InvalidateRect(edit, nullptr, TRUE);
    UpdateWindow(edit);
    EXPECT_EQ(frame(), kDark) << "repainted whole";

    real_input::MoveTo(edit, {20, 8});
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return frame() == kHover; })) << "under the pointer";
    real_input::MoveTo(shown.parent.GetSafeHwnd(), away);
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return frame() == kDark; })) << "the pointer left";
}

// Which bars exist and show follows the scroll styles alone; the edit's
// region cuts out exactly the shown bars, keeping the corner between them.
TEST(Edit, BarsFollowTheScrollStyles)
{
    const struct {
        DWORD style;
        bool vertical;
        bool horizontal;
    } cases[] = {
        {ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, false, false},
        {ES_MULTILINE | WS_VSCROLL, true, false},
        {ES_MULTILINE | WS_HSCROLL | ES_AUTOHSCROLL, false, true},
        {ES_MULTILINE | WS_VSCROLL | WS_HSCROLL | WS_BORDER, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << c.style);
        ShownEdit shown(c.style, {10, 10, 210, 110});
        ASSERT_TRUE(shown.created);
        SetWindowTextA(shown.hwnd, (Lines(40) + std::string(300, 'w')).c_str());
        PumpMessages();
        for (const bool vertical : {true, false}) {
            const bool wanted = vertical ? c.vertical : c.horizontal;
            const HWND bar = shown.Bar(vertical);
            EXPECT_EQ(bar != nullptr, wanted) << (vertical ? "vertical" : "horizontal");
            if (bar) {
                EXPECT_TRUE(IsWindowVisible(bar));
            }
        }
        const HRGN region = CreateRectRgn(0, 0, 0, 0);
        const int kind = GetWindowRgn(shown.hwnd, region);
        EXPECT_EQ(kind == ERROR, !c.vertical && !c.horizontal) << "a region only with bars";
        if (kind != ERROR) {
            RECT window{};
            GetWindowRect(shown.hwnd, &window);
            const auto covered = [&](HWND bar) {
                RECT rect{};
                GetWindowRect(bar, &rect);
                const POINT middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
                return !PtInRegion(region, middle.x - window.left, middle.y - window.top) && WindowFromPoint(middle) == bar;
            };
            if (c.vertical) {
                EXPECT_TRUE(covered(shown.Bar(true))) << "the vertical bar shows over the edit's own";
            }
            if (c.horizontal) {
                EXPECT_TRUE(covered(shown.Bar(false)));
            }
            if (c.vertical && c.horizontal) {
                RECT vbar{}, hbar{};
                GetWindowRect(shown.Bar(true), &vbar);
                GetWindowRect(shown.Bar(false), &hbar);
                EXPECT_TRUE(PtInRegion(region, vbar.left - window.left + 1, hbar.top - window.top + 1)) << "the corner";
            }
        }
        DeleteObject(region);
        ShowWindow(shown.hwnd, SW_HIDE);
        for (const bool vertical : {true, false}) {
            if (const HWND bar = shown.Bar(vertical)) {
                EXPECT_FALSE(IsWindowVisible(bar)) << "hidden with the edit";
            }
        }
        ShowWindow(shown.hwnd, SW_SHOW);
        for (const bool vertical : {true, false}) {
            if (const HWND bar = shown.Bar(vertical)) {
                EXPECT_TRUE(IsWindowVisible(bar)) << "shown with the edit";
            }
        }
    }
}

// The bar copies the edit's scroll information whenever the edit scrolls:
// by its own keys, by a message, by new text.
TEST(Edit, BarFollowsTheEditsScrolling)
{
    ShownEdit shown(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, {10, 10, 210, 110});
    ASSERT_TRUE(shown.created);
    CKelScrollBar& bar = shown.edit.Skin().ScrollBar(true);
    const auto inStep = [&] {
        SCROLLINFO own{};
        own.cbSize = sizeof own;
        own.fMask = SIF_ALL;
        GetScrollInfo(shown.hwnd, SB_VERT, &own);
        const SCROLLINFO skinned = bar.GetScrollInfo();
        return own.nMax == skinned.nMax && own.nPage == skinned.nPage && own.nPos == skinned.nPos;
    };
    SetWindowTextA(shown.hwnd, Lines(60).c_str());
    EXPECT_TRUE(inStep());
    EXPECT_EQ(bar.GetScrollInfo().nMax, 60) << "60 lines and the empty last one";
    SendMessageA(shown.hwnd, EM_LINESCROLL, 0, 20);
    EXPECT_EQ(bar.GetScrollPos(), 20);
    // The caret on the view's last lines, so a page down scrolls on.
    const LRESULT caret = SendMessageA(shown.hwnd, EM_LINEINDEX, 25, 0);
    SendMessageA(shown.hwnd, EM_SETSEL, static_cast<WPARAM>(caret), caret);
    SetFocus(shown.hwnd);
    real_input::Key(VK_NEXT);
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return bar.GetScrollPos() > 20; })) << "a real Page Down";
    EXPECT_TRUE(inStep());
}

// A real drag of the skinned thumb scrolls the edit line by line, and when
// the button is let go the thumb stays where it was dropped.
TEST(Edit, DraggingTheSkinnedThumbScrollsWithoutJumpingBack)
{
    ShownEdit shown(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, {10, 10, 210, 150});
    ASSERT_TRUE(shown.created);
    SetWindowTextA(shown.hwnd, Lines(200).c_str());
    SendMessageA(shown.hwnd, EM_SETSEL, 0, 0);
    SendMessageA(shown.hwnd, EM_SCROLLCARET, 0, 0);
    CKelScrollBar& bar = shown.edit.Skin().ScrollBar(true);
    const HWND barHwnd = bar.GetSafeHwnd();
    MessageSpy scrolled(shown.hwnd, [](UINT m) { return m == WM_VSCROLL; });
    ASSERT_EQ(bar.GetScrollPos(), 0);
    const CKelScrollThumb thumb = bar.Thumb();
    ASSERT_TRUE(thumb);
    RECT client{};
    GetClientRect(barHwnd, &client);
    const int x = client.right / 2;
    real_input::MoveTo(barHwnd, {x, thumb.start + thumb.length / 2});
    real_input::LeftDown();
    int first = 0;
    for (int step = 1; step <= 4; ++step) {
        real_input::MoveTo(barHwnd, {x, thumb.start + thumb.length / 2 + step * 10});
        ASSERT_TRUE(PumpUntil(kUiDeadline, [&] {
            first = static_cast<int>(SendMessageA(shown.hwnd, EM_GETFIRSTVISIBLELINE, 0, 0));
            return first > 0 && bar.Thumb().start >= thumb.start + step * 10 - 1;
        })) << "step " << step << ": the edit follows the drag";
    }
    // The edit updating its own scroll information meanwhile (Wine's edit
    // holds it still during a drag; others move it) leaves the held thumb.
    const int held = bar.GetScrollPos();
    SCROLLINFO own{};
    own.cbSize = sizeof own;
    own.fMask = SIF_POS;
    own.nPos = 3;
    SetScrollInfo(shown.hwnd, SB_VERT, &own, FALSE);
    RedrawWindow(shown.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(bar.GetScrollPos(), held) << "the thumb stays under the pointer";
    const int dropped = bar.Thumb().start;
    real_input::LeftUp();
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] {
        const auto& sent = scrolled.Log().Entries();
        return !sent.empty() && LOWORD(sent.back().wparam) == SB_THUMBPOSITION;
    })) << "the drop";
    PumpMessages();
    first = static_cast<int>(SendMessageA(shown.hwnd, EM_GETFIRSTVISIBLELINE, 0, 0));
    EXPECT_GT(first, 10);
    EXPECT_EQ(bar.GetScrollPos(), first) << "the bar holds the edit's position";
    EXPECT_NEAR(bar.Thumb().start, dropped, 2) << "the thumb stays where it was dropped";
}

// IME_CMODE_RESERVED leaves the conversion mode as the user set it; another
// value becomes the mode.
// The text of the system code page is kept and shown as the other controls
// show it: its letters (Hangul under 949, accented Latin under 1252) draw, and
// a lone lead byte at the end is left out, not shown as "?".
TEST(Edit, TextOfTheCodePageAndNoHalfCharacter)
{
    ShownEdit shown(ES_AUTOHSCROLL);
    ASSERT_TRUE(shown.created);
    const CodePageText text = NonAsciiText();
    const auto shows = [&](const std::string& caption) {
        SetWindowTextA(shown.hwnd, caption.c_str());
        UpdateWindow(shown.hwnd);
        Dib shot(60, 20);
        CaptureClient(shown.hwnd, shot);
        return shot.Bytes();
    };
    const std::string lone = std::string("A") + kLeadByte;
    SetWindowTextA(shown.hwnd, lone.c_str());
    EXPECT_EQ(shown.Text(), KoreanCodePage() ? "A" : lone);
    SetWindowTextA(shown.hwnd, (text.first + text.second).c_str());
    EXPECT_EQ(shown.Text(), text.first + text.second);
    ExpectCodePageText(shows, "the edit");
}

TEST(Edit, ConversionModeReservedLeavesTheInputMethod)
{
    ShownEdit shown(0);
    ASSERT_TRUE(shown.created);
    const HIMC context = ImmGetContext(shown.hwnd);
    if (!context) GTEST_SKIP() << "no input context here";
    const auto mode = [&] {
        DWORD conversion = 0, sentence = 0;
        ImmGetConversionStatus(context, &conversion, &sentence);
        return conversion;
    };
    ImmSetConversionStatus(context, IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE, IME_SMODE_NONE);
    shown.edit.SetConversionMode(CKelEdit::kImeLeave);
    EXPECT_EQ(mode(), static_cast<DWORD>(IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE));
    shown.edit.SetConversionMode(IME_CMODE_ALPHANUMERIC);
    EXPECT_EQ(mode(), static_cast<DWORD>(IME_CMODE_ALPHANUMERIC));
    ImmReleaseContext(shown.hwnd, context);
}
