// The format-draw view: layout as data (pieces and link rectangles in
// character cells of a fixed-pitch font), real hover and clicks on links,
// the content replaced from inside the link notification, hostile content.
#include "action/KelVariant.h"
#include "controls/KelCursor.h"
#include "controls/KelFormatDraw.h"
#include "controls/KelFormatDrawCtrl.h"
#include "services/SoundSystem.h"
#include "tests/controls/RealInput.h"
#include "tests/images/image_test_support.h"
#include "tests/sound/sound_files.h"
#include "tests/support/CodePage.h"
#include "tests/support/MessageLog.h"
#include "tests/support/Pump.h"
#include "tests/support/RecordingWindow.h"
#include "ui/XmlFormatDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const auto* const g_environment = testing::AddGlobalTestEnvironment(new ModuleEnvironmentScope);

constexpr COLORREF kInk = RGB(200, 0, 0);
constexpr COLORREF kLinkInk = RGB(0, 0, 200);
constexpr COLORREF kHover = RGB(0, 160, 0);
constexpr COLORREF kWindow = RGB(255, 255, 255);
constexpr UINT kId = 9;
constexpr POINT kShownAt{400, 300};

// Every test item uses this font: fixed pitch, so a layout reads in cells.
void SetFont(CKelVariant& item)
{
    CKelVariant& font = item.Child("font");
    font.Child("height").SetInt(-13);
    font.Child("quality").SetInt(NONANTIALIASED_QUALITY);
    font.Child("facename").SetString("DejaVu Sans Mono");
}

// Items "0", "1"… of (type, text); text items get the test font and inks.
CKelVariant Content(std::initializer_list<std::pair<const char*, std::string>> items)
{
    CKelVariant content;
    int i = 0;
    for (const auto& [type, text] : items) {
        CKelVariant& item = content.Child(i++);
        item.Child("type").SetString(type);
        item.Child("text").SetString(text.c_str());
        item.Child("textcolor").SetInt(std::string(type) == "LINK" ? kLinkInk : kInk);
        item.Child("hovercolor").SetInt(kHover);
        SetFont(item);
    }
    return content;
}

// The cell of the test font: character width and line height.
SIZE Cell()
{
    const HFONT handle = CreateFontA(-13, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0,
                                     "DejaVu Sans Mono");
    Dib dib(1, 1);
    const HGDIOBJ old = SelectObject(dib.Dc(), handle);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dib.Dc(), &metrics);
    SIZE one{};
    GetTextExtentPoint32A(dib.Dc(), "W", 1, &one);
    SelectObject(dib.Dc(), old);
    DeleteObject(handle);
    return {one.cx, metrics.tmHeight + metrics.tmExternalLeading};
}

// The item's name in the view's content.
std::string NameOf(const CKelFormatDraw& engine, const CKelVariant* table)
{
    for (const auto& [name, child] : engine.Content()->GetChildren()) {
        if (child.get() == table) return name;
    }
    return "?";
}

// "item:text@column,line" for every piece, in order.
std::string Pieces(const CKelFormatDraw& engine, SIZE cell)
{
    std::string out;
    for (const auto& piece : engine.Pieces()) {
        if (!out.empty()) out += ' ';
        const CKelVariant* table = engine.Items()[static_cast<size_t>(piece.item)].table;
        out += NameOf(engine, table) + ":" + std::string(engine.PieceText(piece)) + "@" +
               std::to_string(piece.box.left / cell.cx) + "," + std::to_string(piece.box.top / cell.cy);
    }
    return out;
}

// "item@column,line+columns" for every recorded link, in order.
std::string Links(const CKelFormatDraw& engine, SIZE cell)
{
    std::string out;
    for (const auto& link : engine.Links()) {
        if (!out.empty()) out += ' ';
        out += NameOf(engine, link.item) + "@" + std::to_string(link.rect.left / cell.cx) + "," +
               std::to_string(link.rect.top / cell.cy) + "+" +
               std::to_string((link.rect.right - link.rect.left) / cell.cx);
    }
    return out;
}

// A view's parent that records what a link click tells it: the click sound
// count just before the notification and the clicked item's text.
class ViewParent : public CKelWindow {
public:
    static constexpr char kClass[] = "KelFormatDrawTestParent";

    explicit ViewParent(bool shown)
    {
        RegisterWindowClass(kClass);
        const RECT rect{kShownAt.x, kShownAt.y, kShownAt.x + 300, kShownAt.y + 200};
        Create(kClass, "", WS_POPUP | (shown ? WS_VISIBLE : 0), shown ? WS_EX_TOPMOST : 0, rect, nullptr);
        if (shown) SetForegroundWindow(GetSafeHwnd());
    }

    MessageLog log;
    // Runs inside the notification, after it is logged.
    std::function<void(CKelVariant&)> onClick;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override
    {
        if (msg == WM_NOTIFY) {
            const auto* notify = reinterpret_cast<const _st_FORMATDRAWNOTIFY*>(lparam);
            log.AddEvent("sounds:" + std::to_string(SoundSystem::Peek() ? SoundSystem::Peek()->GetCount() : 0));
            log.Add(GetSafeHwnd(), msg, wparam, lparam);
            log.AddEvent("item:" + std::string(notify->item->Child("text").AsString()));
            if (onClick) onClick(*notify->item);
            return 0;
        }
        return CKelWindow::WindowProc(msg, wparam, lparam);
    }
};

int CountColour(const Dib& shot, const RECT& rect, COLORREF colour)
{
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) count += shot.Pixel(x, y) == colour;
    }
    return count;
}

POINT Centre(const RECT& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

LPARAM At(POINT point) { return MAKELPARAM(point.x, point.y); }

} // namespace

// Content to pieces and link rectangles, in cells of the fixed-pitch font.
TEST(FormatDraw, LaysOutContentAsPiecesAndLinks)
{
    struct Case {
        const char* what;
        CKelVariant content;
        int columns;  // view width in characters
        std::string pieces;
        const char* links;
    };
    const std::string longLine(2500, 'a');
    const bool korean = KoreanCodePage();
    const std::vector<Case> cases = {
        {"a lower-case type draws nothing", Content({{"text", "abc"}, {"TEXT", "xy"}}), 20, "1:xy@0,0", ""},
        {"items follow on one line", Content({{"TEXT", "ab"}, {"TEXT", "cd"}}), 20, "0:ab@0,0 1:cd@2,0", ""},
        {"a trailing line feed starts a new line", Content({{"TEXT", "ab\n"}, {"TEXT", "cd"}}), 20,
         "0:ab@0,0 1:cd@0,1", ""},
        {"empty lines are kept", Content({{"TEXT", "ab\n\ncd"}}), 20, "0:ab@0,0 0:cd@0,2", ""},
        {"a line wraps inside a word", Content({{"TEXT", "abcdefghijklmno"}}), 10, "0:abcdefghij@0,0 0:klmno@0,1",
         ""},
        // Under 1252 the two bytes are two letters, and the wrap falls between them.
        {"a wrap never splits a double-byte character", Content({{"TEXT", "abcd\xB0\xA1" "ef"}}), 5,
         korean ? "0:abcd\xB0\xA1@0,0 0:ef@0,1" : "0:abcd\xB0@0,0 0:\xA1" "ef@0,1", ""},
        {"the next item wraps when its first character does not fit", Content({{"TEXT", "abcde"}, {"TEXT", "xy"}}),
         5, "0:abcde@0,0 1:xy@0,1", ""},
        {"a wrapped link has two rectangles", Content({{"TEXT", "abcdefgh"}, {"LINK", "ijklmn"}}), 10,
         "0:abcdefgh@0,0 1:ij@8,0 1:klmn@0,1", "1@8,0+2 1@0,1+4"},
        {"a character wider than the view takes a line of its own", Content({{"TEXT", "abc"}}), 0,
         "0:a@0,0 0:b@0,1 0:c@0,2", ""},
        {"a lone lead byte at the end is not laid out", Content({{"TEXT", "ab\xB0"}}), 20,
         korean ? "0:ab@0,0" : "0:ab\xB0@0,0", ""},
    };
    const SIZE cell = Cell();
    ASSERT_GT(cell.cx, 0);
    Dib dib(1, 1);
    for (const Case& c : cases) {
        CKelFormatDraw engine;
        engine.SetContent(nullptr, c.content);
        engine.SetRect({0, 0, c.columns * cell.cx, 1000});
        engine.Layout(dib.Dc());
        EXPECT_EQ(Pieces(engine, cell), c.pieces) << c.what;
        EXPECT_EQ(Links(engine, cell), c.links) << c.what;
    }

    // Lines far longer than a measuring run are split, never cut: every byte
    // is laid out, on one line when the view is wide enough.
    for (const int columns : {3000, 70}) {
        CKelFormatDraw engine;
        engine.SetContent(nullptr, Content({{"TEXT", longLine}}));
        engine.SetRect({0, 0, columns * cell.cx, 100000});
        engine.Layout(dib.Dc());
        std::string all;
        int lines = 0;
        for (const auto& piece : engine.Pieces()) {
            all += engine.PieceText(piece);
            lines = std::max(lines, 1 + static_cast<int>(piece.box.top / cell.cy));
        }
        EXPECT_EQ(all, longLine) << columns;
        EXPECT_EQ(lines, (2500 + columns - 1) / columns) << columns;
    }
}

// Margins, line gap and y offsets move the pen; "display" records where an
// image went, and an IMAGE with "count" 0 is one cell of the whole image.
TEST(FormatDraw, BaseInfoAndImagesPlaceItems)
{
    const std::string strip =
        WriteBmp("fmt_strip.bmp", 30, 10, [](int x, int) { return x < 10 ? RGB(255, 0, 0) : RGB(0, 0, 255); });
    CKelVariant content = Content({{"TEXT", "ab\n"}});
    CKelVariant& base = content.Child("baseinfo");
    base.Child("leftmargin").SetInt(4);
    base.Child("topmargin").SetInt(6);
    base.Child("linegap").SetInt(3);
    struct ImageItem {
        const char* type;
        int count;
        int index;
    };
    const ImageItem images[] = {{"IMAGE", 0, 0}, {"IMAGE", 3, 1}, {"PICTURE", 0, 0}, {"LINKIMAGE", 0, 0}};
    int i = 1;
    for (const ImageItem& image : images) {
        CKelVariant& item = content.Child(i++);
        item.Child("type").SetString(image.type);
        item.Child("image").SetString(strip.c_str());
        item.Child("count").SetInt(image.count);
        item.Child("index").SetInt(image.index);
        item.Child("yoffset").SetInt(2);
    }
    const SIZE cell = Cell();
    CKelFormatDraw engine;
    engine.SetContent(nullptr, content);
    engine.SetRect({0, 0, 200, 200});
    Dib dib(200, 200);
    engine.Draw(dib.Dc());

    const int secondLine = 6 + cell.cy + 3;
    const auto& pieces = engine.Pieces();
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_EQ(pieces[0].box.left, 4);
    EXPECT_EQ(pieces[0].box.top, 6);
    const RECT expected[] = {
        {4, secondLine + 2, 34, secondLine + 12},    // IMAGE, count 0: the whole strip
        {34, secondLine + 2, 44, secondLine + 12},   // IMAGE, third of it
        {44, secondLine + 2, 74, secondLine + 12},   // PICTURE
        {74, secondLine + 2, 89, secondLine + 12},   // LINKIMAGE: half
    };
    for (size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_TRUE(EqualRect(&pieces[k + 1].box, &expected[k])) << k;
    }
    CKelVariant& display = engine.Content()->Child(1).Child("display");
    EXPECT_EQ(display.Child("left").AsInt(), 4);
    EXPECT_EQ(display.Child("bottom").AsInt(), secondLine + 12);
    // The second cell of the strip is blue; the link image's normal half red.
    EXPECT_EQ(dib.Pixel(38, secondLine + 5), RGB(0, 0, 255));
    EXPECT_EQ(dib.Pixel(80, secondLine + 5), RGB(255, 0, 0));
    ASSERT_EQ(engine.Links().size(), 1u);
    EXPECT_EQ(engine.Links()[0].item, &engine.Content()->Child(4));
}

// A picture drawn three ways: as it is, keyed (magenta left out), or grey
// through the luminance weights.
TEST(FormatDraw, PictureModes)
{
    constexpr COLORREF kUnder = RGB(0, 200, 0);
    const std::string image =
        WriteBmp("fmt_picture.bmp", 8, 4, [](int x, int) { return x < 4 ? RGB(255, 0, 0) : RGB(255, 0, 255); });
    struct Case {
        const char* what;
        int grayscale;
        int bkMode;
        COLORREF red;      // what the red half shows
        COLORREF magenta;  // what the magenta half shows
    };
    const Case cases[] = {
        {"as it is", 0, OPAQUE, RGB(255, 0, 0), RGB(255, 0, 255)},
        {"keyed", 0, TRANSPARENT, RGB(255, 0, 0), kUnder},
        {"grey", 1, TRANSPARENT, RGB(79, 79, 79), RGB(100, 100, 100)},
    };
    for (const Case& c : cases) {
        CKelVariant content;
        CKelVariant& item = content.Child(0);
        item.Child("type").SetString("PICTURE");
        item.Child("image").SetString(image.c_str());
        item.Child("grayscale").SetInt(c.grayscale);
        item.Child("bkmode").SetInt(c.bkMode);
        CKelFormatDraw engine;
        engine.SetContent(nullptr, content);
        engine.SetRect({0, 0, 20, 20});
        Dib dib(20, 20, kUnder);
        engine.Draw(dib.Dc());
        EXPECT_TRUE(NearColour(dib.Pixel(1, 1), c.red, 2)) << c.what << std::hex << " " << dib.Pixel(1, 1);
        EXPECT_TRUE(NearColour(dib.Pixel(6, 1), c.magenta, 2)) << c.what << std::hex << " " << dib.Pixel(6, 1);
    }
}

// Hostile content lays out and paints without harm: missing and odd items,
// huge numbers, a view of no size, images that are not there.
TEST(FormatDraw, SurvivesHostileContent)
{
    std::vector<std::function<void(CKelVariant&)>> edits = {
        [](CKelVariant& c) {
            c.Child("1").ClearChildren();
            c.Child("1").SetString("not a table");
        },
        [](CKelVariant& c) { c.Child(0).Child("yoffset").SetInt(0x7FFFFFFF); },
        [](CKelVariant& c) { c.Child("baseinfo").Child("linegap").SetInt(-0x7FFFFFFF); },
        [](CKelVariant& c) { c.Child("baseinfo").Child("leftmargin").SetInt(0x7FFFFFFF); },
        [](CKelVariant& c) {
            CKelVariant& item = c.Child(1);
            item.Child("type").SetString("IMAGE");
            item.Child("image").SetString("Z:\\no\\such.bmp");
        },
        [](CKelVariant& c) {
            CKelVariant& item = c.Child(1);
            item.Child("type").SetString("IMAGE");
            const std::string small = WriteBmp("fmt_small.bmp", 4, 4, [](int, int) { return RGB(1, 2, 3); });
            item.Child("image").SetString(small.c_str());
            item.Child("count").SetInt(1000000);
            item.Child("index").SetInt(-5);
        },
        [](CKelVariant& c) {
            CKelVariant& item = c.Child(1);
            item.Child("type").SetString("NUMBER");
            item.Child("number").SetString("12345");
        },
    };
    Dib dib(64, 64);
    for (size_t k = 0; k < edits.size(); ++k) {
        CKelVariant content = Content({{"LINK", "some text\n\xB0"}, {"TEXT", "x"}});
        edits[k](content);
        for (const RECT& rect : {RECT{0, 0, 64, 64}, RECT{0, 0, 0, 0}, RECT{10, 10, -50, -50}}) {
            CKelFormatDraw engine;
            engine.SetContent(nullptr, content);
            engine.SetRect(rect);
            engine.Draw(dib.Dc(), engine.Content()->HasChild("0") ? &engine.Content()->Child(0) : nullptr);
            EXPECT_TRUE(engine.LinksRecorded()) << k;
            EXPECT_EQ(engine.HitTest({-1, -1}), nullptr) << k;
        }
    }
    // Names past the item count are not visited.
    CKelVariant gappy = Content({{"TEXT", "a"}});
    gappy.Child("2") = gappy.Child("0");
    CKelFormatDraw engine;
    engine.SetContent(nullptr, gappy);
    engine.SetRect({0, 0, 100, 100});
    engine.Layout(dib.Dc());
    EXPECT_EQ(engine.Pieces().size(), 1u);
}

// A real click on either piece of a wrapped link plays the click sound, then
// sends NM_CLICK with the link's own table; a click beside it sends nothing.
// Hovering one piece colours both and shows the hand; leaving takes both back.
TEST(FormatDrawCtrl, RealClickAndHoverOnAWrappedLink)
{
    SoundSystem* sound = SoundSystem::Instance();
    ASSERT_EQ(sound->Start(), S_OK);
    {
        const SIZE cell = Cell();
        ViewParent parent(true);
        CKelFormatDrawCtrl view;
        const RECT rect{10, 10, 10 + 10 * cell.cx, 150};
        ASSERT_TRUE(view.CreateView(WS_CHILD | WS_VISIBLE, 0, rect, parent.GetSafeHwnd(), kId));
        view.Setup(Content({{"TEXT", "abcdefgh"}, {"LINK", "ijklmn"}}), Fixture("tone.wav"),
                   ColorSetOf({{UI_COLOR_WINDOW, kWindow}}));
        const HWND hwnd = view.GetSafeHwnd();
        UpdateWindow(hwnd);
        ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return view.Engine().Links().size() == 2; }));
        const RECT first = view.Engine().Links()[0].rect;
        const RECT second = view.Engine().Links()[1].rect;

        real_input::MoveTo(hwnd, Centre(first));
        EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return view.Hovered() != nullptr; }));
        // Both pieces on screen in ink and none in other.
        const auto bothIn = [&](COLORREF ink, COLORREF other) {
            return PumpUntil(kUiDeadline, [&] {
                Dib shot(10 * cell.cx, 140);
                CaptureClient(hwnd, shot);
                return CountColour(shot, first, ink) > 0 && CountColour(shot, second, ink) > 0 &&
                       CountColour(shot, first, other) == 0 && CountColour(shot, second, other) == 0;
            });
        };
        EXPECT_TRUE(bothIn(kHover, kLinkInk)) << "both pieces in the hover colour";
        EXPECT_EQ(GetCursor(), KelHandCursor());

        parent.log.Clear();
        real_input::MoveTo(hwnd, {cell.cx, cell.cy / 2});
        EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return view.Hovered() == nullptr; }));
        EXPECT_TRUE(bothIn(kLinkInk, kHover)) << "both pieces back in the link colour";
        real_input::LeftDown();
        real_input::LeftUp();
        PumpMessages();
        EXPECT_EQ(parent.log.Size(), 0u) << "a click beside the link";

        real_input::MoveTo(hwnd, Centre(second));
        real_input::LeftDown();
        real_input::LeftUp();
        EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return parent.log.Size() >= 3; }));
        EXPECT_TRUE(ExpectSequence(
            parent.log, {seq::Event("sounds:1"), seq::Notify(NM_CLICK, kId, hwnd), seq::Event("item:ijklmn")},
            "a click on the second piece"));
        // Hovered links are underlined unless the script says otherwise.
        EXPECT_EQ(view.Engine().Content()->Child(1).Child("hoverunderline").AsInt(), 1);
    }
    SoundSystem::Release();
}

// A shown view of the text "ab" and the link "cdefgh", laid out and painted.
class FormatDrawLinkView : public testing::Test {
protected:
    void SetUp() override
    {
        const RECT rect{10, 10, 10 + 20 * cell.cx, 10 + 3 * cell.cy};
        ASSERT_TRUE(view.CreateView(WS_CHILD | WS_VISIBLE, 0, rect, parent.GetSafeHwnd(), kId));
        view.Setup(Content({{"TEXT", "ab"}, {"LINK", "cdefgh"}}), "", ColorSetOf({{UI_COLOR_WINDOW, kWindow}}));
        hwnd = view.GetSafeHwnd();
        ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return view.Engine().Links().size() == 1; }));
        PumpMessages();
        link = view.Engine().Links()[0].rect;
    }

    // What the window shows of the view.
    std::unique_ptr<Dib> Shot() const
    {
        auto shot = std::make_unique<Dib>(20 * cell.cx, 3 * cell.cy);
        CaptureClient(hwnd, *shot);
        return shot;
    }

    const SIZE cell = Cell();
    // A place beside the link.
    const POINT beside{cell.cx / 2, 2 * cell.cy};
    ViewParent parent{true};
    CKelFormatDrawCtrl view;
    HWND hwnd = nullptr;
    RECT link{};
};

// A hover change is drawn on the window while the move is handled: with
// only mouse messages dispatched, the look changes and nothing is left for
// a paint cycle.
TEST_F(FormatDrawLinkView, HoverChangeIsDrawnWithoutAPaintCycle)
{
    ASSERT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
    const struct {
        const char* what;
        POINT at;
        bool hovered;
        COLORREF ink;
        COLORREF other;
    } steps[] = {
        {"onto the link", Centre(link), true, kHover, kLinkInk},
        {"off the link", beside, false, kLinkInk, kHover},
    };
    for (const auto& step : steps) {
        real_input::MoveTo(hwnd, step.at);
        const auto end = std::chrono::steady_clock::now() + kUiDeadline;
        while ((view.Hovered() != nullptr) != step.hovered && std::chrono::steady_clock::now() < end) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_MOUSE);
            MSG msg;
            while (PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) DispatchMessageA(&msg);
        }
        ASSERT_EQ(view.Hovered() != nullptr, step.hovered) << step.what;
        EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE)) << step.what;
        const auto shot = Shot();
        EXPECT_GT(CountColour(*shot, link, step.ink), 0) << step.what;
        EXPECT_EQ(CountColour(*shot, link, step.other), 0) << step.what;
    }
}

// The hover look is kept between hovers; a new background shows in it.
TEST_F(FormatDrawLinkView, HoverAfterANewBackgroundShowsIt)
{
    constexpr COLORREF kBackground = RGB(90, 0, 90);
    // The link on screen in ink over background and nothing else.
    const auto shows = [&](COLORREF ink, COLORREF background) {
        return PumpUntil(kUiDeadline, [&] {
            const auto shot = Shot();
            const int inked = CountColour(*shot, link, ink);
            return inked > 0 && inked + CountColour(*shot, link, background) ==
                                    (link.right - link.left) * (link.bottom - link.top);
        });
    };
    real_input::MoveTo(hwnd, Centre(link));
    EXPECT_TRUE(shows(kHover, kWindow)) << "hovered";
    real_input::MoveTo(hwnd, beside);
    EXPECT_TRUE(shows(kLinkInk, kWindow)) << "left";

    Dib background(20 * cell.cx, 3 * cell.cy, kBackground);
    background.Deselect();
    view.SetBgImage(background.Bitmap());
    EXPECT_TRUE(shows(kLinkInk, kBackground)) << "the new background";
    real_input::MoveTo(hwnd, Centre(link));
    EXPECT_TRUE(shows(kHover, kBackground)) << "hovered over the new background";
    real_input::MoveTo(hwnd, beside);
    EXPECT_TRUE(shows(kLinkInk, kBackground)) << "left over the new background";
}

// A window shown over the link after the view took the capture: the press
// on it reaches the view through the capture, but clicks no link, and the
// view lets the capture go.
TEST_F(FormatDrawLinkView, PressOnAWindowShownOverALinkClicksNothing)
{
    real_input::MoveTo(hwnd, Centre(link));
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return view.Hovered() != nullptr; }));
    ASSERT_EQ(GetCapture(), hwnd);
    POINT at{link.left, link.top};
    ClientToScreen(hwnd, &at);
    const RecordingWindow cover(
        {.shown = true, .inactive = true, .at = at, .size = {link.right - link.left, link.bottom - link.top}});
    const auto isRelease = [](UINT m) { return m == WM_LBUTTONUP; };
    const MessageSpy coverInput(cover.Get(), isRelease);
    const MessageSpy viewInput(hwnd, isRelease);
    parent.log.Clear();
    real_input::LeftDown();
    real_input::LeftUp();
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return coverInput.Log().Size() + viewInput.Log().Size() > 0; }));
    PumpMessages();
    EXPECT_EQ(parent.log.Size(), 0u) << "no link clicked";
    EXPECT_EQ(coverInput.Log().Size(), 1u) << "the release reaches the window";
    EXPECT_NE(GetCapture(), hwnd);
    EXPECT_EQ(view.Hovered(), nullptr);
}

// The parent may replace the content from inside the notification: the
// item it was given stays whole for the call, and the view goes on with
// the new content.
TEST(FormatDrawCtrl, ContentReplacedInsideTheLinkNotification)
{
    const SIZE cell = Cell();
    ViewParent parent(false);
    CKelFormatDrawCtrl view;
    ASSERT_TRUE(view.CreateView(WS_CHILD | WS_VISIBLE, 0, {0, 0, 20 * cell.cx, 100}, parent.GetSafeHwnd(), kId));
    view.Setup(Content({{"LINK", "old link"}}), "", {});
    std::string seenAfter;
    parent.onClick = [&](CKelVariant& item) {
        view.SetContent(Content({{"TEXT", "plain"}, {"LINK", "new link"}}));
        seenAfter = item.Child("text").AsString();
    };
    Dib dib(20 * cell.cx, 100);
    SendMessageA(view.GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib.Dc()), PRF_CLIENT);
    ASSERT_TRUE(view.Engine().LinksRecorded());
    SendMessageA(view.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, At({cell.cx, cell.cy / 2}));
    EXPECT_EQ(seenAfter, "old link");
    EXPECT_FALSE(view.Engine().LinksRecorded());

    parent.onClick = nullptr;
    parent.log.Clear();
    SendMessageA(view.GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib.Dc()), PRF_CLIENT);
    SendMessageA(view.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, At({cell.cx, cell.cy / 2}));
    SendMessageA(view.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, At({7 * cell.cx, cell.cy / 2}));
    EXPECT_TRUE(ExpectSequence(parent.log, {seq::Event("sounds:0"), seq::Notify(NM_CLICK, kId, view.GetSafeHwnd()),
                                            seq::Event("item:new link")},
                               "only the new link answers"));
}

// A size change drops the links: a click before the next paint finds none.
TEST(FormatDrawCtrl, ResizeDropsTheLinksUntilTheNextPaint)
{
    const SIZE cell = Cell();
    ViewParent parent(false);
    CKelFormatDrawCtrl view;
    ASSERT_TRUE(view.CreateView(WS_CHILD, 0, {0, 0, 20 * cell.cx, 100}, parent.GetSafeHwnd(), kId));
    view.Setup(Content({{"LINK", "link"}}), "", {});
    Dib dib(40 * cell.cx, 100);
    SendMessageA(view.GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib.Dc()), PRF_CLIENT);
    ASSERT_TRUE(view.Engine().LinksRecorded());
    SetWindowPos(view.GetSafeHwnd(), nullptr, 0, 0, 30 * cell.cx, 100, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_FALSE(view.Engine().LinksRecorded());
    SendMessageA(view.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, At({cell.cx, cell.cy / 2}));
    EXPECT_EQ(parent.log.Size(), 0u);
}

// The definition's items become the content: names resolved, the control's
// font for items without their own, the number item's parts.
TEST(XmlFormatDraw, DefinitionBecomesContent)
{
    XmlFormatDrawControlProperty property;
    property.lineGap = 2;
    property.margin = {3, 4};
    property.SetBgColor(RGB(1, 2, 3));
    LOGFONTA font{};
    font.lfHeight = -17;
    std::strcpy(font.lfFaceName, "Face");
    property.SetFont(font);
    auto link = std::make_unique<XmlFormatDrawControlItemProperty>();
    link->kind = XmlFormatDrawControlItemProperty::Link;
    link->text = "go there";
    link->target = "somewhere";
    link->hoverColor = RGB(4, 5, 6);
    property.items.push_back(std::move(link));
    auto number = std::make_unique<XmlFormatDrawControlItemProperty>();
    number->kind = XmlFormatDrawControlItemProperty::Number;
    number->image = "Z:\\digits.bmp";
    number->numberImage = "42";
    number->numberGap = 1;
    property.items.push_back(std::move(number));

    CKelVariant content = XmlFormatDraw::Content(property);
    CKelVariant& base = content.Child("baseinfo");
    EXPECT_EQ(base.Child("linegap").AsInt(), 2);
    EXPECT_EQ(base.Child("topmargin").AsInt(), 4);
    EXPECT_EQ(base.Child("bkcolor").AsInt(), static_cast<int>(RGB(1, 2, 3)));
    CKelVariant& first = content.Child(0);
    EXPECT_STREQ(first.Child("type").AsString(), "LINK");
    EXPECT_STREQ(first.Child("text").AsString(), "go there");
    EXPECT_STREQ(first.Child("target").AsString(), "somewhere");
    EXPECT_EQ(first.Child("hovercolor").AsInt(), static_cast<int>(RGB(4, 5, 6)));
    EXPECT_FALSE(first.HasChild("textcolor"));
    EXPECT_EQ(first.Child("font").Child("height").AsInt(), -17);
    EXPECT_STREQ(first.Child("font").Child("facename").AsString(), "Face");
    CKelVariant& second = content.Child(1);
    EXPECT_STREQ(second.Child("type").AsString(), "NUMBER");
    EXPECT_STREQ(second.Child("image").AsString(), "Z:\\digits.bmp");
    EXPECT_STREQ(second.Child("number").AsString(), "42");
    EXPECT_EQ(second.Child("gap").AsInt(), 1);
}
