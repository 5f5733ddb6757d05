// The skinned combo box under real input: the drop-down placed below or
// above, the hot row under the pointer, a chosen item posted as CBN_SELCHANGE
// and shown in the face, the ways the drop-down closes, keys in the face, the
// drop-down and the edit, the item messages answered from the drop-down, the
// face and drop button by state, and a combo-box cell of the list reporting
// its choice as LVN_ELEMENTEVENT.
#include "controls/KelComboBox.h"
#include "controls/KelListCtrl.h"
#include "controls/KelListWindowElement.h"
#include "services/SoundSystem.h"
#include "tests/controls/RealInput.h"
#include "tests/images/image_test_support.h"
#include "tests/sound/sound_files.h"
#include "tests/support/CodePage.h"
#include "tests/support/MessageLog.h"
#include "tests/support/Pump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace real_input;

namespace {

// Registered before any test runs; gtest takes ownership of the environment and tears it down
// after the last test, so every test in this file runs inside the module scope it sets up.
const auto* const g_environment = testing::AddGlobalTestEnvironment(new ModuleEnvironmentScope);

constexpr POINT kShownAt{400, 300};
constexpr SIZE kParentSize{300, 200};
constexpr POINT kAway{290, 190};
// A face 160 wide and 22 high; the pixel probes below work in these client coordinates.
constexpr RECT kComboRect{10, 10, 170, 32};
constexpr UINT kComboId = 7;
constexpr int kItemHeight = CKelComboBox::kDefaultItemHeight;
// Each colour role gets a colour no other role uses, so a sampled pixel shows which role painted
// it.
constexpr COLORREF kWindow = RGB(240, 240, 250);
constexpr COLORREF kHighlight = RGB(30, 60, 200);
constexpr COLORREF kText = RGB(10, 10, 10);
constexpr COLORREF kFace = RGB(200, 190, 180);
constexpr COLORREF kActivate = RGB(20, 120, 40);
constexpr COLORREF kHighlightText = RGB(250, 250, 0);
constexpr COLORREF kDarkShadow = RGB(40, 40, 40);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kHover = RGB(255, 120, 0);
// The drop button strip: four frames, one solid colour each.
constexpr SIZE kButtonFrame{14, 22};
// Indexed by state: normal, hover, pressed, disabled, as FaceAndDropButtonFollowTheState reads
// them.
constexpr COLORREF kButtonFrames[] = {RGB(0, 200, 0), RGB(0, 0, 200), RGB(200, 0, 0), RGB(90, 90, 90)};
// The item lengths matter below: "Three" gives a text length of 5 and "One" a length of 3.
const char* const kItems[] = {"Zero", "One", "Two", "Three", "Four"};

// A shown, topmost parent recording what its combo boxes and lists tell it
// as events, with an edit beside them to take the focus.
class Parent : public CKelWindow {
public:
    static constexpr char kClass[] = "KelComboTestParent";

    // The steps run in order: register the class, create the borderless topmost popup, add the
    // edit as a focus target, take the foreground so injected keys reach this thread's windows,
    // then park the pointer.
    explicit Parent(POINT at = kShownAt)
    {
        RegisterWindowClass(kClass);
        const RECT rect{at.x, at.y, at.x + kParentSize.cx, at.y + kParentSize.cy};
        Create(kClass, "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_TOPMOST, rect, nullptr);
        // The edit sits below the combo box. Tests hand the focus to it to close a drop-down
        // without choosing, or to end an edit's selection.
        other = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 160, 100, 20, GetSafeHwnd(), nullptr,
                                nullptr, nullptr);
        SetForegroundWindow(GetSafeHwnd());
        // Moving the pointer last keeps a pointer left over the combo box by an earlier test from
        // starting this one hot.
        MoveTo(GetSafeHwnd(), kAway);
    }

    HWND Hwnd() const { return GetSafeHwnd(); }
    MessageLog log;
    HWND other = nullptr;
    // Runs inside every WM_COMMAND, as a script's COMMAND entry would.
    std::function<void(WPARAM, LPARAM)> onCommand;

protected:
    // onCommand runs before the logging and before the base class handles the message. A handler
    // can therefore act on a notification, even destroy the sender, before anything else is done
    // with it.
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override
    {
        char line[96];
        if (msg == WM_COMMAND && onCommand) onCommand(wparam, lparam);
        // LOWORD of wParam is the sender's control id, so the combo box made here logs "SELCHANGE
        // 7".
        if (msg == WM_COMMAND && HIWORD(wparam) == CBN_SELCHANGE) {
            std::snprintf(line, sizeof line, "SELCHANGE %u", LOWORD(wparam));
            log.AddEvent(line);
        } else if (msg == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lparam)->code ==
                                           static_cast<UINT>(LVN_ELEMENTEVENT)) {
            // For LVN_ELEMENTEVENT the NMLISTVIEW's lParam carries a pointer to the
            // LCELEMENTEVENT, which supplies the event code and the element's id.
            const auto& record = *reinterpret_cast<const NMLISTVIEW*>(lparam);
            const auto& event = *reinterpret_cast<const LCELEMENTEVENT*>(record.lParam);
            std::snprintf(line, sizeof line, "ELEMENTEVENT %d/%d event=%u id=%u", record.iItem, record.iSubItem,
                          event.event, event.id);
            log.AddEvent(line);
        }
        // Every message, logged or not, still reaches the base window procedure.
        return CKelWindow::WindowProc(msg, wparam, lparam);
    }
};

CKelColorSet Colours()
{
    return ColorSetOf({{UI_COLOR_WINDOW, kWindow},
                       {UI_COLOR_HIGHLIGHT, kHighlight},
                       {UI_COLOR_TEXT, kText},
                       {UI_COLOR_FACE3D, kFace},
                       {UI_COLOR_ACTIVATE, kActivate},
                       {UI_COLOR_HIGHLIGHTTEXT, kHighlightText},
                       {UI_COLOR_DKSHADOW3D, kDarkShadow},
                       {UI_COLOR_SHADOW3D, kShadow},
                       {UI_COLOR_HOVER, kHover}});
}

// The static writes the bitmap once per process, and later calls reload it. The strip is 56 wide,
// and x / 14 picks the frame: x = 20 gives 20 / 14 = 1, the hover colour.
CKelPtr<CKelImage> ButtonStrip()
{
    static const std::string file =
        WriteBmp("combo_button.bmp", 4 * kButtonFrame.cx, kButtonFrame.cy,
                 [](int x, int) { return kButtonFrames[x / kButtonFrame.cx]; });
    return LoadImage(file.c_str());
}

// Without CBS_SORT, AddString appends, so item i lands at index i. The items argument must not
// exceed the five entries of kItems. UpdateWindow paints before any pixel is sampled.
std::unique_ptr<CKelComboBox> MakeCombo(const Parent& parent, DWORD type = CBS_DROPDOWNLIST, int items = 5)
{
    auto combo = std::make_unique<CKelComboBox>();
    EXPECT_TRUE(combo->CreateCombo(WS_CHILD | WS_VISIBLE | WS_TABSTOP | type, kComboRect, parent.Hwnd(), kComboId));
    combo->SetColors(Colours());
    for (int i = 0; i < items; ++i) EXPECT_EQ(combo->AddString(kItems[i]), i);
    UpdateWindow(combo->GetSafeHwnd());
    return combo;
}

RECT WindowRect(HWND hwnd)
{
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    return rect;
}

// Reads what is really on screen, which the topmost parent keeps the test's windows on top of.
COLORREF ScreenPixel(POINT at)
{
    const HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// A point of the drop-down's row, in screen coordinates.
POINT RowPoint(const CKelComboBox& combo, int row)
{
    // The offsets assume the list is scrolled to its first row: 1 pixel of frame, then rows of
    // kItemHeight. Row 3 gives top + 1 + 3*16 + 8 = top + 57, the middle of that row.
    const RECT drop = WindowRect(combo.GetList()->GetSafeHwnd());
    return POINT{drop.left + 20, drop.top + 1 + row * kItemHeight + kItemHeight / 2};
}

void Click(HWND hwnd, POINT at)
{
    // `at` is in hwnd's client coordinates. Pumping between the move and the press lets the
    // control react to the move, taking hot state or capture, before the button goes down.
    MoveTo(hwnd, at);
    PumpMessages();
    LeftDown();
    LeftUp();
}

void ClickScreen(POINT at)
{
    // SetCursorPos alone does not send a move, so injected MOUSEEVENTF_MOVE input makes the window
    // under the point see the pointer arrive.
    SetCursorPos(at.x, at.y);
    Mouse(MOUSEEVENTF_MOVE);
    PumpMessages();
    LeftDown();
    LeftUp();
}

// What the combo box paints, through WM_PRINTCLIENT.
COLORREF Painted(const CKelComboBox& combo, POINT at)
{
    // The Dib is the size of the face, and WM_PRINTCLIENT paints into it. The result therefore
    // does not depend on what covers the combo box on screen.
    Dib shot(kComboRect.right - kComboRect.left, kComboRect.bottom - kComboRect.top);
    SendMessageA(combo.GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(shot.Dc()), PRF_CLIENT);
    return shot.Pixel(at.x, at.y);
}

bool OpenByClick(const CKelComboBox& combo)
{
    // (60, 11) is mid-field, left of the drop button. Success needs both the open state and the
    // focus on the drop-down, since keys sent next must reach the list.
    Click(combo.GetSafeHwnd(), POINT{60, 11});
    return PumpUntil(kUiDeadline, [&] {
        return combo.IsDroppedDown() && GetFocus() == combo.GetList()->GetSafeHwnd();
    });
}

class ComboTest : public testing::Test {
protected:
    // The pointer is parked again before each test body, after the fixture's parent has been
    // built.
    void SetUp() override { MoveTo(parent.Hwnd(), kAway); }

    Parent parent;
};

} // namespace

TEST_F(ComboTest, ClickOpensBelowAndChoosingAnItemNotifiesAndShowsIt)
{
    const auto combo = MakeCombo(parent);
    ASSERT_TRUE(OpenByClick(*combo));
    const RECT face = WindowRect(combo->GetSafeHwnd());
    const RECT drop = WindowRect(combo->GetList()->GetSafeHwnd());
    // The face is 22 high, the height of kComboRect.
    EXPECT_EQ(face.bottom - face.top, kComboRect.bottom - kComboRect.top) << "the face keeps its height";
    EXPECT_EQ(drop.left, face.left);
    EXPECT_EQ(drop.top, face.bottom) << "below the face";
    EXPECT_EQ(drop.right - drop.left, face.right - face.left) << "as wide as the face";
    EXPECT_EQ(drop.bottom - drop.top, CKelComboBox::kDefaultDropHeight) << "5 rows of 16 and a frame, cut at 80";
    // GetListArea().right - 1 is the column width that reaches the list's right edge without going
    // under its scroll bar.
    EXPECT_EQ(combo->GetList()->GetColumnWidth(0), combo->GetList()->GetListArea().right - 1)
        << "the column spans the list beside its bar";

    // The hot row follows the pointer and is drawn selected.
    const POINT third = RowPoint(*combo, 3);
    SetCursorPos(third.x, third.y);
    Mouse(MOUSEEVENTF_MOVE);
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return combo->GetList()->GetHotRow() == 3; }));
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] {
        // 60 pixels right of the row point lands past the text, where only the row background
        // shows: highlight on the hot row, the window colour on row 1.
        return ScreenPixel(POINT{third.x + 60, third.y}) == kHighlight &&
               ScreenPixel(POINT{third.x + 60, RowPoint(*combo, 1).y}) == kWindow;
    }));
    // Text is anti-aliased, so rather than one exact pixel this scans a 34 x 13 box around the row
    // point for any pixel within 60 of the colour.
    const auto inked = [](POINT row, COLORREF colour) {
        for (int x = -14; x < 20; ++x) {
            for (int y = -6; y <= 6; ++y) {
                if (NearColour(ScreenPixel(POINT{row.x + x, row.y + y}), colour, 60)) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(inked(third, kHighlightText)) << "its text in the highlight text colour";
    EXPECT_TRUE(inked(RowPoint(*combo, 1), kText)) << "the others' in their own";

    // The pointer still rests on row 3 from the hover check, so the press and release choose that
    // row.
    LeftDown();
    LeftUp();
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return parent.log.Size() >= 1; }));
    EXPECT_TRUE(ExpectSequence(parent.log, {seq::Event("SELCHANGE 7")}, "the choice"));
    EXPECT_FALSE(combo->IsDroppedDown());
    EXPECT_EQ(combo->SendMessage(CB_GETCURSEL), 3);
    char text[32] = {};
    GetWindowTextA(combo->GetSafeHwnd(), text, sizeof text);
    EXPECT_STREQ(text, "Three");
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return GetFocus() == combo->GetSafeHwnd(); }))
        << "the focus comes back to the face";
    // Focused: the item area in the activate colour, the text in highlight text.
    const POINT origin{kShownAt.x + kComboRect.left, kShownAt.y + kComboRect.top};
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] {
        bool ink = false;
        for (int x = 4; x < 40 && !ink; ++x) {
            for (int y = 4; y < 18 && !ink; ++y) {
                ink = NearColour(ScreenPixel(POINT{origin.x + x, origin.y + y}), kHighlightText, 60);
            }
        }
        // (120, 11) lies in the item area right of the short text "Three", where only the focused
        // background shows.
        return ink && ScreenPixel(POINT{origin.x + 120, origin.y + 11}) == kActivate;
    })) << "the chosen text shows in the face";
}

TEST(ComboPlacement, NearTheScreenBottomTheDropDownOpensAbove)
{
    const int bottom = GetSystemMetrics(SM_CYSCREEN);
    // The parent's top is 60 pixels above the screen bottom, which puts the face's bottom 28
    // pixels above it. An 80-high drop-down below the face would run off the screen, so it must
    // open above.
    Parent parent(POINT{kShownAt.x, bottom - 60});
    const auto combo = MakeCombo(parent);
    ASSERT_TRUE(OpenByClick(*combo));
    const RECT face = WindowRect(combo->GetSafeHwnd());
    const RECT drop = WindowRect(combo->GetList()->GetSafeHwnd());
    EXPECT_EQ(drop.bottom, face.top) << "above the face";
    EXPECT_EQ(drop.left, face.left);
    Key(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return !combo->IsDroppedDown(); }));
}

TEST_F(ComboTest, KeysClicksAndFocusLossCloseTheDropDownWithoutAChoice)
{
    struct Case {
        const char* name;
        std::function<void(const CKelComboBox&, const Parent&)> act;
        // Where the focus ends: the face, or the window that took it.
        bool focusOnFace;
    } const cases[] = {
        {"Escape", [](const CKelComboBox&, const Parent&) { Key(VK_ESCAPE); }, true},
        {"Enter", [](const CKelComboBox&, const Parent&) { Key(VK_RETURN); }, true},
        {"F4", [](const CKelComboBox&, const Parent&) { Key(VK_F4); }, true},
        {"a click on the face",
         [](const CKelComboBox& combo, const Parent&) { Click(combo.GetSafeHwnd(), POINT{60, 11}); }, true},
        {"another window takes the focus", [](const CKelComboBox&, const Parent& p) { SetFocus(p.other); }, false},
        {"a click beside the combo box",
         [](const CKelComboBox&, const Parent& p) { Click(p.Hwnd(), POINT{250, 60}); }, false},
    };
    // One combo box serves every case, so each case depends on the previous close leaving it
    // closed with no selection. The log is cleared per case.
    const auto combo = MakeCombo(parent);
    for (const Case& c : cases) {
        parent.log.Clear();
        ASSERT_TRUE(OpenByClick(*combo)) << c.name;
        c.act(*combo, parent);
        EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return !combo->IsDroppedDown(); })) << c.name;
        // Extra pumping catches a close that the control's own handling would undo by reopening
        // the drop-down.
        PumpFor(std::chrono::milliseconds(100));
        EXPECT_FALSE(combo->IsDroppedDown()) << c.name << ": stays closed";
        if (c.focusOnFace) {
            EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return GetFocus() == combo->GetSafeHwnd(); })) << c.name;
        } else {
            EXPECT_NE(GetFocus(), combo->GetSafeHwnd()) << c.name << ": the focus is not taken back";
        }
        EXPECT_EQ(parent.log.Size(), 0u) << c.name << ": no choice";
        // No case chooses anything, so the selection stays at its initial -1.
        EXPECT_EQ(combo->GetCurSel(), -1) << c.name;
    }
}

TEST_F(ComboTest, ArrowKeysChooseInTheFaceAndInTheOpenDropDown)
{
    const auto combo = MakeCombo(parent);
    SetFocus(combo->GetSafeHwnd());
    // From no selection, two downs go -1 → 0 → 1, with two notifications.
    Key(VK_DOWN);
    Key(VK_DOWN);
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return parent.log.Size() >= 2; }));
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_FALSE(combo->IsDroppedDown());
    Key(VK_F4);
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return GetFocus() == combo->GetList()->GetSafeHwnd(); }));
    EXPECT_EQ(combo->GetList()->GetSelectedRow(), 1) << "the drop-down opens on the selection";
    // In the open drop-down the moves go 1 → 2 → 3 → 2, with three more notifications, five in
    // all.
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_UP);
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return parent.log.Size() >= 5; }));
    EXPECT_TRUE(combo->IsDroppedDown()) << "arrows choose without closing";
    EXPECT_EQ(combo->GetCurSel(), 2);
    // From 2 the first two ups reach 1 then 0, and the third finds nothing above. That gives two
    // more notifications, seven in all, and the selection stays 0.
    Key(VK_UP);
    Key(VK_UP);
    Key(VK_UP);
    Key(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return !combo->IsDroppedDown(); }));
    // Lets any late notification arrive before the log is checked against exactly seven.
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(combo->GetCurSel(), 0) << "stops at the first item";
    EXPECT_TRUE(ExpectSequence(parent.log, std::vector<MessageEntry>(7, seq::Event("SELCHANGE 7")),
                               "one notification per move, none at the ends"));
}

TEST_F(ComboTest, ItemMessagesAnswerFromTheDropDown)
{
    // Four items, Zero to Three, so index 4 is past the end until the append case adds "Five" at
    // index 4.
    const auto combo = MakeCombo(parent, CBS_DROPDOWNLIST, 4);
    const HWND hwnd = combo->GetSafeHwnd();
    combo->Select(1);
    // Item data goes on "Two", the only item whose data is read back.
    SendMessageA(hwnd, CB_SETITEMDATA, 2, 42);
    struct Case {
        const char* name;
        UINT msg;
        WPARAM wparam;
        const char* text;  // lParam
        LRESULT expected;
    } const cases[] = {
        {"count", CB_GETCOUNT, 0, nullptr, 4},
        {"selection", CB_GETCURSEL, 0, nullptr, 1},
        {"text length", CB_GETLBTEXTLEN, 3, nullptr, 5},
        {"text length of no item", CB_GETLBTEXTLEN, 4, nullptr, CB_ERR},
        {"text of no item", CB_GETLBTEXT, static_cast<WPARAM>(-1), nullptr, CB_ERR},
        {"prefix, ignoring case", CB_FINDSTRING, static_cast<WPARAM>(-1), "tw", 2},
        {"prefix after the start, wrapping", CB_FINDSTRING, 2, "t", 3},
        {"exact", CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "ONE", 1},
        {"exact, no match", CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "On", CB_ERR},
        {"item data", CB_GETITEMDATA, 2, nullptr, 42},
        {"item height", CB_GETITEMHEIGHT, 0, nullptr, kItemHeight},
        {"append", CB_INSERTSTRING, static_cast<WPARAM>(-1), "Five", 4},
        {"closed", CB_GETDROPPEDSTATE, 0, nullptr, FALSE},
    };
    // The cases run in order against one combo box: the append changes the count that the buffer
    // loop below relies on.
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessageA(hwnd, c.msg, c.wparam, reinterpret_cast<LPARAM>(c.text)), c.expected) << c.name;
    }
    // Selecting item 1 put "One", length 3, into the face.
    EXPECT_EQ(GetWindowTextLengthA(hwnd), 3) << "the face holds the selected text";

    // A caller sizing its buffer from CB_GETLBTEXTLEN gets exactly the text.
    for (int index = 0; index < 5; ++index) {
        const LRESULT length = SendMessageA(hwnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
        ASSERT_GE(length, 0) << index;
        // The buffer gets the text, its terminator and 8 guard bytes, all pre-filled with '#'.
        // Untouched guards show that CB_GETLBTEXT wrote no more than the length it reported.
        std::vector<char> buffer(static_cast<size_t>(length) + 1 + 8, '#');
        EXPECT_EQ(SendMessageA(hwnd, CB_GETLBTEXT, static_cast<WPARAM>(index),
                               reinterpret_cast<LPARAM>(buffer.data())),
                  length);
        EXPECT_EQ(std::string(buffer.data()), index < 4 ? kItems[index] : "Five");
        EXPECT_EQ(std::string(buffer.end() - 8, buffer.end()), "########") << index << ": nothing past the text";
    }
    // "th" matches "Three", index 3, by prefix and without regard to case.
    EXPECT_EQ(SendMessageA(hwnd, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("th")), 3);
    // Index 9 is past the five items. The call fails and, as the next line checks, leaves no
    // selection.
    EXPECT_EQ(SendMessageA(hwnd, CB_SETCURSEL, 9, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(hwnd, CB_GETCURSEL, 0, 0), CB_ERR) << "an index past the items clears the selection";
    EXPECT_EQ(GetWindowTextLengthA(hwnd), 0);
    EXPECT_EQ(SendMessageA(hwnd, CB_RESETCONTENT, 0, 0), CB_OKAY);
    EXPECT_EQ(SendMessageA(hwnd, CB_GETCOUNT, 0, 0), 0);
    // The log stays empty because no CBN_SELCHANGE was logged for any of the messages sent above.
    EXPECT_EQ(parent.log.Size(), 0u) << "what a caller does is not announced";
}

std::vector<std::string> Texts(const CKelComboBox& combo)
{
    std::vector<std::string> texts;
    // An index GetItemText has no text for shows as "?", so the comparison fails visibly rather
    // than skipping the item.
    for (int i = 0; i < combo.GetCount(); ++i) texts.push_back(combo.GetItemText(i).value_or("?"));
    return texts;
}

TEST_F(ComboTest, ItemsGoInAndOutAnywhereAndSortUnderCbsSort)
{
    const auto combo = MakeCombo(parent, CBS_DROPDOWNLIST, 4);
    const HWND hwnd = combo->GetSafeHwnd();
    // Start: Zero One Two Three, with "Two" (index 2) selected.
    combo->Select(2);
    const auto send = [hwnd](UINT msg, WPARAM wparam, const char* text = nullptr) {
        return SendMessageA(hwnd, msg, wparam, reinterpret_cast<LPARAM>(text));
    };
    // Zero Half One Two Three: "Two" moves to index 3.
    EXPECT_EQ(send(CB_INSERTSTRING, 1, "Half"), 1);
    EXPECT_EQ(send(CB_GETCURSEL, 0), 3) << "the selection moves with its item";
    // With five items, index 6 is past the end. Index 5 would only append.
    EXPECT_EQ(send(CB_INSERTSTRING, 6, "Far"), CB_ERR) << "past the end";
    // Half One Two Three; the selected "Two" is now index 2.
    EXPECT_EQ(send(CB_DELETESTRING, 0), 4) << "the items left";
    EXPECT_EQ(send(CB_GETCURSEL, 0), 2);
    // Deleting the selected item leaves Half One Three, with no selection.
    EXPECT_EQ(send(CB_DELETESTRING, 2), 3) << "the selected item";
    EXPECT_EQ(send(CB_GETCURSEL, 0), CB_ERR);
    EXPECT_EQ(GetWindowTextLengthA(hwnd), 0) << "and the face shows none";
    // Only indexes 0..2 remain.
    EXPECT_EQ(send(CB_DELETESTRING, 3), CB_ERR);
    EXPECT_EQ(Texts(*combo), (std::vector<std::string>{"Half", "One", "Three"}));

    const auto sorted = MakeCombo(parent, CBS_DROPDOWNLIST | CBS_SORT, 0);
    // The order is case-insensitive and stable: "Apple" came before "apple", so it stays first.
    for (const char* text : {"pear", "Apple", "fig", "apple"}) sorted->AddString(text);
    EXPECT_EQ(Texts(*sorted), (std::vector<std::string>{"Apple", "apple", "fig", "pear"}))
        << "case aside, equal texts in the order they came";
    EXPECT_EQ(SendMessageA(sorted->GetSafeHwnd(), CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zz")), 0)
        << "an insertion goes where it is asked, sorted or not";
}

TEST_F(ComboTest, FillingTheListWalksItsRowsOnce)
{
    // Each item added used to lay the drop-down's rows out again: 100,000
    // items took seconds. Now the rows are walked a bounded number of times.
    const auto combo = MakeCombo(parent, CBS_DROPDOWNLIST, 0);
    // The counter is read before filling, so only rebuilds caused by the 2000 additions are
    // counted.
    const unsigned before = combo->GetList()->GetTopsRebuilds();
    for (int i = 0; i < 2000; ++i) combo->AddString("item " + std::to_string(i));
    EXPECT_EQ(combo->GetCount(), 2000);
    EXPECT_LE(combo->GetList()->GetTopsRebuilds() - before, 2u) << "passes over every row while filling";
    // The last row's rectangle checks that the reduced layout passes still gave the final row its
    // full height.
    const RECT drop = combo->GetList()->GetCellRect(1999, 0);
    EXPECT_EQ(drop.bottom - drop.top, kItemHeight) << "every row still has the item height";
}

TEST_F(ComboTest, DroppingDownTellsTheParentFirstSoItCanFillTheList)
{
    const auto combo = MakeCombo(parent, CBS_DROPDOWNLIST, 0);
    std::vector<std::string> heard;
    // The handler records the count the list had when CBN_DROPDOWN arrived and fills the list only
    // if it is empty. "DROPDOWN 0" followed by a drop-down 80 or more high shows the notice came
    // before the drop-down was sized.
    parent.onCommand = [&](WPARAM wparam, LPARAM) {
        const UINT code = HIWORD(wparam);
        if (code == CBN_DROPDOWN) {
            heard.push_back("DROPDOWN " + std::to_string(combo->GetCount()));
            if (combo->GetCount() == 0) {
                for (const char* item : kItems) combo->AddString(item);
            }
        } else if (code == CBN_CLOSEUP) {
            heard.push_back("CLOSEUP");
        }
    };
    ASSERT_TRUE(OpenByClick(*combo));
    const RECT drop = WindowRect(combo->GetList()->GetSafeHwnd());
    EXPECT_GE(drop.bottom - drop.top, 5 * kItemHeight) << "sized for the items the parent added";
    // Closing by code must still send CBN_CLOSEUP.
    combo->ShowDropDown(false);
    PumpMessages();
    // The handler holds references to locals of this test. Clearing it keeps later WM_COMMAND
    // messages, such as those sent while the combo box is destroyed, from reaching them.
    parent.onCommand = nullptr;
    EXPECT_EQ(heard, (std::vector<std::string>{"DROPDOWN 0", "CLOSEUP"}));
}

// The chosen item's text in the face: letters of the system code page (Hangul
// under 949, accented Latin under 1252) draw as themselves, a lone lead byte
// at the end is left out.
TEST_F(ComboTest, FaceShowsTheCodePageAndNoHalfCharacter)
{
    // Each string gets a fresh combo box with it as the only, selected item. The face is printed
    // into a Dib, and the raw bytes go to ExpectCodePageText to compare.
    const auto face = [&](const std::string& item) {
        const auto combo = MakeCombo(parent, CBS_DROPDOWNLIST, 0);
        EXPECT_EQ(combo->AddString(item), 0);
        combo->SendMessage(CB_SETCURSEL, 0);
        Dib shot(kComboRect.right - kComboRect.left, kComboRect.bottom - kComboRect.top);
        SendMessageA(combo->GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(shot.Dc()), PRF_CLIENT);
        return shot.Bytes();
    };
    ExpectCodePageText(face, "the face");
}

TEST_F(ComboTest, FaceAndDropButtonFollowTheState)
{
    const auto combo = MakeCombo(parent);
    // A button strip but no face image, so the face is drawn from the colour set.
    combo->SetImages({}, ButtonStrip());
    const int width = kComboRect.right - kComboRect.left;
    // x = 160 - 7 = 153 is mid-button. The outline is the face's left column. `between` at x = 142
    // sits 4 pixels left of the button.
    const POINT button{width - kButtonFrame.cx / 2, 11};
    const POINT outline{0, 11};
    const POINT field{60, 11};
    const POINT between{width - kButtonFrame.cx - 4, 11};
    EXPECT_EQ(Painted(*combo, button), kButtonFrames[0]) << "normal";
    EXPECT_EQ(Painted(*combo, outline), kDarkShadow);
    EXPECT_EQ(Painted(*combo, field), kWindow) << "the field";
    MoveTo(combo->GetSafeHwnd(), field);
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return combo->IsHot(); }));
    EXPECT_EQ(Painted(*combo, button), kButtonFrames[1]) << "hover";
    EXPECT_EQ(Painted(*combo, outline), kHover);
    // The press opens the drop-down. Pressed state is sampled while the button is still down.
    LeftDown();
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return combo->IsDroppedDown(); }));
    EXPECT_EQ(Painted(*combo, button), kButtonFrames[2]) << "pressed";
    LeftUp();
    Key(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return !combo->IsDroppedDown(); }));
    // Moving the pointer away clears the hot state, so the disabled frame is not mixed with hover.
    MoveTo(parent.Hwnd(), kAway);
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return !combo->IsHot(); }));
    EnableWindow(combo->GetSafeHwnd(), FALSE);
    EXPECT_EQ(Painted(*combo, button), kButtonFrames[3]) << "disabled";
    EXPECT_EQ(Painted(*combo, outline), kShadow);

    // A face image takes the whole face; the text keeps off its ends.
    EnableWindow(combo->GetSafeHwnd(), TRUE);
    // The face image is the face's full 160 x 22: three magenta columns at the left, purple
    // elsewhere.
    const std::string faceFile = WriteBmp("combo_face.bmp", width, 22, [](int x, int) {
        return x < 3 ? RGB(255, 0, 255) : RGB(100, 0, 100);
    });
    combo->SetImages(LoadImage(faceFile.c_str()), {});
    EXPECT_EQ(Painted(*combo, between), RGB(100, 0, 100));
    // The last column shows the face image, not a button, once the strip is dropped.
    EXPECT_EQ(Painted(*combo, POINT{width - 1, 11}), RGB(100, 0, 100)) << "no drop button without its image";
}

TEST_F(ComboTest, TheEditOfADropDownComboForwardsArrowsAndLeavesACaret)
{
    // CBS_DROPDOWN gives the combo box an edit, where CBS_DROPDOWNLIST does not.
    const auto combo = MakeCombo(parent, CBS_DROPDOWN);
    ASSERT_NE(combo->GetEdit(), nullptr);
    const HWND edit = combo->GetEdit()->GetSafeHwnd();
    SetFocus(edit);
    // Arrows in the edit move the selection -1 → 0 → 1 and put the item's text, "One", into the
    // edit.
    Key(VK_DOWN);
    Key(VK_DOWN);
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return parent.log.Size() >= 2; }));
    char text[32] = {};
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "One");
    EXPECT_EQ(combo->SendMessage(CB_GETLBTEXTLEN, 1), 3);
    Key(VK_F4);
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return combo->IsDroppedDown(); }));
    Key(VK_ESCAPE);
    // Escape may leave the focus on the face or on the edit, and either is accepted.
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return GetFocus() == combo->GetSafeHwnd() || GetFocus() == edit; }));

    SetFocus(edit);
    // Selects characters 1..3. When the focus leaves, the selection collapses to a caret at its
    // start.
    SendMessageA(edit, EM_SETSEL, 1, 3);
    SetFocus(parent.other);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u) << "a caret where the selection began";
    EXPECT_EQ(end, 1u);
}

TEST_F(ComboTest, AComboCellOfTheListReportsItsChoiceAsAnElementEvent)
{
    CKelListCtrl list;
    // Rows start under a 20-pixel header and are 26 high; column 0 spans x 0..100 and column 1 x
    // 100..250.
    ASSERT_TRUE(list.CreateList(0, WS_CHILD | WS_VISIBLE, RECT{10, 10, 290, 150}, parent.Hwnd(), 31));
    list.Setup(1, Colours());
    list.SetHeaderHeight(20);
    list.AddColumn(100);
    list.AddColumn(150);
    list.SetAllRowHeights(26);
    list.AddRow();
    list.AddRow();
    LCCOMBOBOXELEMENT cell;
    cell.SetSize(SIZE{120, 22});
    // The setup runs on the combo box the cell creates, filling and colouring it there.
    cell.SetSetup([](CKelComboBox& combo) {
        combo.SetColors(Colours());
        for (const char* item : kItems) combo.AddString(item);
        combo.Select(0);
    });
    // The first element of cell row 1, column 1, so index 0.
    ASSERT_EQ(list.AddElement(1, 1, cell), 0);
    const HWND child = list.GetElement(1, 1, 0)->GetChild();
    // FromHandlePermanent maps the HWND back to its C++ object, and the dynamic_cast is null
    // unless that object is a CKelComboBox.
    auto* combo = dynamic_cast<CKelComboBox*>(CKelWindow::FromHandlePermanent(child));
    ASSERT_NE(combo, nullptr);
    // The standard control hands WS_VSCROLL on to its own list.
    constexpr DWORD kKept = LCCOMBOBOXELEMENT::kStyle & ~WS_VSCROLL;
    EXPECT_EQ(GetWindowLongA(child, GWL_STYLE) & kKept, kKept);
    ASSERT_TRUE(IsWindowVisible(child));
    EXPECT_EQ(WindowRect(child).bottom - WindowRect(child).top, 22);

    // Over the row first: the list holds the capture and lets go over the child.
    MoveTo(list.GetSafeHwnd(), POINT{50, 20 + 26 + 13});
    PumpUntil(kUiDeadline, [&] { return GetCapture() == list.GetSafeHwnd(); });
    ASSERT_TRUE(OpenByClick(*combo));
    // Row 2 is "Two", so the expected selection is 2.
    ClickScreen(RowPoint(*combo, 2));
    char expected[80];
    // The id reported is the cell's control id, read from the child window itself.
    std::snprintf(expected, sizeof expected, "ELEMENTEVENT 1/1 event=%u id=%u", CBN_SELCHANGE,
                  static_cast<UINT>(GetDlgCtrlID(child)));
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return parent.log.Contains(seq::Event(expected)); }));
    // Exactly one event: the choice must reach the parent once as an element event.
    EXPECT_EQ(parent.log.Count(seq::Event(expected)), 1u);
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_FALSE(combo->IsDroppedDown());
}

TEST_F(ComboTest, AParentDestroyingTheComboBoxWhenTheFocusComesBackLeavesNothingStale)
{
    struct Case {
        const char* name;
        std::function<void(const CKelComboBox&)> close;
    } const cases[] = {
        {"a click on an item", [](const CKelComboBox& combo) { ClickScreen(RowPoint(combo, 2)); }},
        {"Enter", [](const CKelComboBox&) { Key(VK_RETURN); }},
    };
    for (const Case& c : cases) {
        parent.log.Clear();
        // Owned by its window, as windows made from definitions are.
        auto owned = MakeCombo(parent);
        owned->SetAutoDelete(true);
        const CKelComboBox* combo = owned.release();
        const HWND face = combo->GetSafeHwnd();
        const HWND drop = combo->GetList()->GetSafeHwnd();
        ASSERT_TRUE(OpenByClick(*combo)) << c.name;
        // The face is destroyed inside the CBN_SETFOCUS sent when the focus returns to it after
        // the close, that is, while the combo box is still handling the close.
        parent.onCommand = [face](WPARAM wparam, LPARAM lparam) {
            if (HIWORD(wparam) == CBN_SETFOCUS && reinterpret_cast<HWND>(lparam) == face) DestroyWindow(face);
        };
        c.close(*combo);
        EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return !IsWindow(face); })) << c.name;
        parent.onCommand = nullptr;
        // The drop-down must go with the face.
        EXPECT_FALSE(IsWindow(drop)) << c.name << ": the drop-down goes with it";
        PumpFor(std::chrono::milliseconds(50));
        // The extra pumping lets any queued choice surface; none may be logged.
        EXPECT_EQ(parent.log.Size(), 0u) << c.name << ": no choice from a combo box that is gone";
    }
}

TEST_F(ComboTest, OpeningPlaysTheClickSoundAndClosingDoesNot)
{
    SoundSystem* sound = SoundSystem::Instance();
    // SoundSystem is a singleton: Start here is paired with the Release at the end of the test.
    ASSERT_EQ(sound->Start(), S_OK);
    {
        const auto combo = MakeCombo(parent);
        combo->SetClickSound(Fixture("tone.wav"));
        // The count is read just before opening, so only sounds from this combo box are counted.
        const std::size_t before = sound->GetCount();
        ASSERT_TRUE(OpenByClick(*combo));
        EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return sound->GetCount() == before + 1; }));
        Key(VK_ESCAPE);
        ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return !combo->IsDroppedDown(); }));
        PumpFor(std::chrono::milliseconds(100));
        // After the 100 ms wait the count is still one more than before: closing plays nothing.
        EXPECT_EQ(sound->GetCount(), before + 1);
    }
    // The inner scope has already destroyed the combo box, so it is gone before the sound system
    // is released.
    SoundSystem::Release();
}
