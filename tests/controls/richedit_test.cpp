// CKelRichEditCtrl: the font as a positive twips height, contents, link text
// read without passing its buffer, real clicks on links reaching the launcher
// only for web links, skinned bars, pictures through the OLE interface.
#include "action/KelGdiHandle.h"
#include "controls/KelCustomControl.h"
#include "controls/KelRichEditCtrl.h"
#include "tests/controls/EditTestParent.h"
#include "tests/controls/RealInput.h"
#include "tests/images/image_test_support.h"
#include "tests/support/Pump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const auto* const g_environment = testing::AddGlobalTestEnvironment(new OleEnvironmentScope);

constexpr UINT kId = 9;

struct ShownRichEdit {
    explicit ShownRichEdit(DWORD style = ES_MULTILINE, const RECT& rect = {10, 10, 310, 110})
    {
        created = edit.CreateRichEdit(0, WS_VISIBLE | style, rect, parent.GetSafeHwnd(), kId);
        hwnd = edit.GetSafeHwnd();
        edit.SetLauncher([this](const std::string& url) { launched.push_back(url); });
        UpdateWindow(parent.GetSafeHwnd());
    }

    std::string Text() const
    {
        std::vector<char> text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1);
        GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()));
        return text.data();
    }

    EditTestParent parent;
    CKelRichEditCtrl edit;
    BOOL created = FALSE;
    HWND hwnd = nullptr;
    std::vector<std::string> launched;
};

CHARFORMAT2A FormatAt(HWND edit, LONG at)
{
    CHARRANGE range{at, at + 1};
    SendMessageA(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMAT2A format{};
    format.cbSize = sizeof format;
    SendMessageA(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    return format;
}

} // namespace

// Height in twips = |font height| x 1440 / LOGPIXELSY, whichever sign the font
// gives; the other font attributes go to the default character format.
TEST(RichEdit, FontBecomesTheDefaultFormatWithAPositiveTwipsHeight)
{
    ShownRichEdit shown;
    ASSERT_TRUE(shown.created);
    const HDC dc = GetDC(shown.hwnd);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(shown.hwnd, dc);
    const struct {
        int height;
        int weight;
        BOOL italic;
        DWORD effects;
    } cases[] = {
        {-16, FW_NORMAL, FALSE, 0},
        {16, FW_BOLD, FALSE, CFE_BOLD},
        {-24, FW_NORMAL, TRUE, CFE_ITALIC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        const CKelGdiHandle<HFONT> font(CreateFontA(c.height, 0, 0, 0, c.weight, c.italic, FALSE, FALSE, ANSI_CHARSET,
                                                    0, 0, 0, 0, "Courier New"));
        SendMessageA(shown.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(shown.hwnd, WM_GETFONT, 0, 0)), font.Get());
        CHARFORMAT2A format{};
        format.cbSize = sizeof format;
        SendMessageA(shown.hwnd, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
        EXPECT_EQ(format.yHeight, MulDiv(std::abs(c.height), 1440, dpi));
        EXPECT_EQ(format.dwEffects & (CFE_BOLD | CFE_ITALIC), c.effects);
        EXPECT_STREQ(format.szFaceName, "Courier New");
    }
}

TEST(RichEdit, ContentsAreAppendedInOrderWithTheirColours)
{
    ShownRichEdit shown;
    ASSERT_TRUE(shown.created);
    shown.edit.AppendText("red ", RGB(200, 0, 0), 0);
    shown.edit.AppendRtf(R"({\rtf1\ansi plain {\b bold} })", 0);
    shown.edit.AppendLink("go", RGB(0, 0, 200), CKelRichEditCtrl::kAlignCenter);
    const std::string text = shown.Text();
    EXPECT_EQ(text.find("red plain bold"), 0u) << text;
    EXPECT_NE(text.find("go"), std::string::npos) << text;
    EXPECT_EQ(FormatAt(shown.hwnd, 0).crTextColor, RGB(200, 0, 0));
    EXPECT_TRUE(FormatAt(shown.hwnd, 10).dwEffects & CFE_BOLD) << "the RTF's own format";
    const LONG link = static_cast<LONG>(text.find("go"));
    EXPECT_EQ(FormatAt(shown.hwnd, link).crTextColor, RGB(0, 0, 200));
    PARAFORMAT paragraph{};
    paragraph.cbSize = sizeof paragraph;
    SendMessageA(shown.hwnd, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&paragraph));
    EXPECT_EQ(paragraph.wAlignment, PFA_CENTER);
}

// The control's own wrapping takes time growing with the square of a
// paragraph: a long line is handed over broken after every kMaxLineBytes
// bytes (between the two bytes of no character), all of it kept.
TEST(RichEdit, LongLinesAreBrokenWithNothingLost)
{
    ShownRichEdit shown(ES_MULTILINE);
    ASSERT_TRUE(shown.created);
    constexpr size_t kMax = CKelRichEditCtrl::kMaxLineBytes;
    std::string line;
    for (size_t i = 0; line.size() < kMax + kMax / 2; ++i) line += static_cast<char>('a' + i % 26);
    shown.edit.AppendText("short\r\n" + line + "\r\nend", CLR_INVALID, 0);
    const std::string text = shown.Text();
    std::string joined;
    size_t longest = 0;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        longest = std::max(longest, end - start);
        joined += text.substr(start, end - start);
        start = text.find_first_not_of("\r\n", end);
        if (start == std::string::npos) break;
    }
    EXPECT_LE(longest, kMax);
    EXPECT_EQ(joined, "short" + line + "end");
}

// EM_GETTEXTRANGE writes every character asked for: the read asks for no
// more than the buffer holds, two bytes a character.
TEST(RichEdit, LinkTextIsReadWithoutPassingItsBuffer)
{
    ShownRichEdit shown;
    ASSERT_TRUE(shown.created);
    const std::string link = "http://example.com/" + std::string(5000 - 19, 'a');
    SetWindowTextA(shown.hwnd, link.c_str());
    const LONG length = static_cast<LONG>(link.size());
    constexpr char kCanary = '\x5A';
    const struct {
        CHARRANGE range;
        size_t size;
        bool whole;
        size_t read;
    } cases[] = {
        {{0, length}, 1024, false, 511},
        {{0, -1}, 1024, false, 511},
        {{0, 19}, 64, true, 19},
        {{0, 32}, 64, false, 31},
        {{0, length}, 2 * link.size() + 1, true, 5000},
        {{30, 10}, 64, false, 0},
        {{-5, 10}, 64, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.range.cpMin << ".." << c.range.cpMax << " into " << c.size);
        std::vector<char> buffer(c.size + 64, kCanary);
        EXPECT_EQ(CKelRichEditCtrl::ReadRange(shown.hwnd, c.range, buffer.data(), c.size), c.whole);
        EXPECT_EQ(std::strlen(buffer.data()), c.read);
        EXPECT_EQ(std::string(buffer.data(), std::strlen(buffer.data())), link.substr(0, c.read));
        EXPECT_EQ(std::string(buffer.begin() + static_cast<std::ptrdiff_t>(c.size), buffer.end()),
                  std::string(64, kCanary))
            << "past the buffer";
    }
}

// A real press on a link: the launcher is called once with the link's text
// when it is a web link, never for other links, nor for a link too long to
// read whole.
TEST(RichEdit, RealClickOpensOnlyWebLinks)
{
    const struct {
        std::string link;
        bool opened;
    } cases[] = {
        {"http://example.com/a", true},
        {"HTTPS://example.com/b?c=d", true},
        {"file:///c:/windows/notepad.exe", false},
        {"http://example.com/" + std::string(1100, 'x'), false},
        {"http://example.com/" + std::string(5000 - 19, 'y'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.substr(0, 40));
        ShownRichEdit shown(ES_MULTILINE, {10, 10, 310, 200});
        ASSERT_TRUE(shown.created);
        shown.edit.AppendText("see ", CLR_INVALID, 0);
        shown.edit.AppendLink(c.link, CLR_INVALID, 0);
        shown.edit.AppendText(" here", CLR_INVALID, 0);
        PumpMessages();
        POINTL at{};
        SendMessageA(shown.hwnd, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), 6);
        real_input::MoveTo(shown.hwnd, {at.x + 2, at.y + 4});
        real_input::LeftDown();
        real_input::LeftUp();
        const std::string press = "EN_LINK " + std::to_string(WM_LBUTTONDOWN);
        ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return shown.parent.log.Contains(seq::Event(press)); }))
            << "the press was on the link";
        PumpMessages();
        if (c.opened) {
            EXPECT_EQ(shown.launched, std::vector<std::string>{c.link});
        } else {
            EXPECT_TRUE(shown.launched.empty()) << shown.launched.front();
        }
    }
}

TEST(RichEdit, PlainClicksOpenNothing)
{
    ShownRichEdit shown;
    ASSERT_TRUE(shown.created);
    shown.edit.AppendText("no link here http://example.com/", CLR_INVALID, 0);
    real_input::MoveTo(shown.hwnd, {6, 6});
    real_input::LeftDown();
    real_input::LeftUp();
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return GetFocus() == shown.hwnd; }));
    PumpMessages();
    EXPECT_TRUE(shown.launched.empty());
}

TEST(RichEdit, SkinnedBarFollowsTheText)
{
    ShownRichEdit shown(ES_MULTILINE | WS_VSCROLL | ES_DISABLENOSCROLL);
    ASSERT_TRUE(shown.created);
    const HWND bar = GetDlgItem(shown.parent.GetSafeHwnd(), CKelEditSkin::kVerticalBarId);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetDlgItem(shown.parent.GetSafeHwnd(), CKelEditSkin::kHorizontalBarId), nullptr);
    std::string lines;
    for (int line = 0; line < 80; ++line) lines += "line " + std::to_string(line) + "\r\n";
    shown.edit.AppendText(lines, CLR_INVALID, 0);
    SendMessageA(shown.hwnd, EM_LINESCROLL, 0, 30);
    PumpMessages();
    SCROLLINFO own{};
    own.cbSize = sizeof own;
    own.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(shown.hwnd, SB_VERT, &own));
    const SCROLLINFO skinned = shown.edit.Skin().ScrollBar(true).GetScrollInfo();
    EXPECT_GT(own.nPos, 0);
    EXPECT_EQ(skinned.nMax, own.nMax);
    EXPECT_EQ(skinned.nPos, own.nPos);
    EXPECT_TRUE(IsWindowVisible(bar));
}

// Best effort under this platform: the picture becomes one OLE object of
// the text, and closing OLE lets go of it.
TEST(RichEdit, PictureIsInsertedAsAnOleObject)
{
    ShownRichEdit shown;
    ASSERT_TRUE(shown.created);
    const HDC screen = GetDC(nullptr);
    const CKelGdiHandle<HBITMAP> bitmap(CreateCompatibleBitmap(screen, 16, 12));
    ReleaseDC(nullptr, screen);
    shown.edit.AppendText("a picture: ", CLR_INVALID, 0);
    ASSERT_TRUE(shown.edit.AppendPicture(bitmap.Get(), 0));
    EXPECT_EQ(shown.edit.ObjectCount(), 1);
    EXPECT_FALSE(shown.edit.AppendPicture(nullptr, 0)) << "no bitmap, no object";
    EXPECT_EQ(shown.edit.ObjectCount(), 1);
    shown.edit.CloseOle();
    EXPECT_EQ(shown.edit.ObjectCount(), 0);
}

// The application object takes OLE down and brings it up again when the
// factory is made a second time: the rich edit's pictures are closed first,
// and pictures go in again afterwards. A rich edit that asked for its OLE
// interface but holds no object keeps its text.
TEST(RichEdit, PicturesAreClosedBeforeOleGoesDown)
{
    ShownRichEdit shown;
    ShownRichEdit textOnly(ES_MULTILINE, {10, 120, 310, 150});
    ASSERT_TRUE(shown.created);
    ASSERT_TRUE(textOnly.created);
    textOnly.edit.AppendText("stays", CLR_INVALID, 0);
    EXPECT_EQ(textOnly.edit.ObjectCount(), 0);
    const HDC screen = GetDC(nullptr);
    const CKelGdiHandle<HBITMAP> bitmap(CreateCompatibleBitmap(screen, 16, 12));
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(shown.edit.AppendPicture(bitmap.Get(), 0));
    CKelCustomControl::Release();
    EXPECT_EQ(shown.edit.ObjectCount(), 0) << "closed with OLE";
    EXPECT_EQ(textOnly.Text(), "stays");
    CKelCustomControl::Instance()->Init();
    ASSERT_TRUE(CKelCustomControl::Instance()->IsOleReady());
    EXPECT_TRUE(shown.edit.AppendPicture(bitmap.Get(), 0));
    EXPECT_EQ(shown.edit.ObjectCount(), 1);
}
