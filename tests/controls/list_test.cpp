// The skinned list: notification records of real clicks and keys compared as
// data, column resizing, element clicks and window elements' children under
// the real pointer, handlers that delete the rows or destroy the list, shared
// element children, hostile indexes and texts, and pixels of the rows.
#include "action/KelGdiHandle.h"
#include "controls/KelButton.h"
#include "controls/KelListCtrl.h"
#include "controls/KelListWindowElement.h"
#include "tests/controls/RealInput.h"
#include "tests/images/image_test_support.h"
#include "tests/support/CodePage.h"
#include "tests/support/GuiCounts.h"
#include "tests/support/MessageLog.h"
#include "tests/support/Pump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace real_input;

namespace {

// gtest takes ownership of the environment object here and runs its set-up before the first test
// and its tear-down after the last one.
const auto* const g_environment = testing::AddGlobalTestEnvironment(new ModuleEnvironmentScope);

constexpr POINT kShownAt{400, 300};
constexpr SIZE kParentSize{400, 300};
// This point is in the parent's client coordinates. It lies inside the 400 by 300 parent but
// outside kListRect, so the pointer can be parked there without hovering any row or header.
constexpr POINT kAway{390, 290};
// The list is 300 by 150 pixels. Below the 20-pixel header, the body is 130 pixels tall, which
// holds 6 whole rows of 20 with 10 pixels to spare. The three columns add up to 280, which leaves
// 20 pixels of empty width.
constexpr RECT kListRect{10, 10, 310, 160};
constexpr UINT kListId = 31;
constexpr int kHeader = 20;
constexpr int kRowHeight = 20;
constexpr int kColumns[] = {100, 100, 80};
// The four colours differ from one another, so a single pixel read back through Painted tells
// which part of the list drew it.
constexpr COLORREF kWindow = RGB(240, 240, 250);
constexpr COLORREF kHighlight = RGB(30, 60, 200);
constexpr COLORREF kText = RGB(10, 10, 10);
constexpr COLORREF kFace = RGB(200, 190, 180);
// The four icons of the test image list, in order.
constexpr COLORREF kIcons[] = {RGB(220, 0, 0), RGB(0, 220, 0), RGB(0, 0, 220), RGB(120, 120, 120)};
// Each icon is a 12-pixel square. Icons lays four of them side by side in a 48-pixel strip.
constexpr int kIcon = 12;

// Maps the notification codes the list sends to the short names that Describe writes. Any other
// code becomes "?", so an unexpected record still shows up in a compared log.
const char* CodeName(UINT code)
{
    switch (code) {
    case NM_CLICK:
        return "NM_CLICK";
    case NM_DBLCLK:
        return "NM_DBLCLK";
    case NM_RCLICK:
        return "NM_RCLICK";
    case LVN_ITEMCHANGED:
        return "ITEMCHANGED";
    case LVN_DELETEITEM:
        return "DELETEITEM";
    case LVN_DELETEALLITEMS:
        return "DELETEALL";
    case LVN_COLUMNCLICK:
        return "COLUMNCLICK";
    case static_cast<UINT>(LVN_ELEMENTEVENT):
        return "ELEMENTEVENT";
    default:
        return "?";
    }
}

// A record as one line: code, row/column, old->new state, row data, and for
// element events the event, command id and index.
std::string Describe(const NMLISTVIEW& record)
{
    // snprintf cuts a longer line at 159 characters instead of writing past the buffer.
    char line[160];
    const UINT code = record.hdr.code;
    // For element events, lParam carries a pointer to the event record instead of row data, so it
    // is read through the pointer. For every other code, lParam is printed as the row data. For
    // example, row 1 of MakeList gives "d11".
    if (code == static_cast<UINT>(LVN_ELEMENTEVENT)) {
        const auto& event = *reinterpret_cast<const LCELEMENTEVENT*>(record.lParam);
        std::snprintf(line, sizeof line, "%s %d/%d event=%u id=%u index=%d", CodeName(code), record.iItem,
                      record.iSubItem, event.event, event.id, event.index);
    } else {
        std::snprintf(line, sizeof line, "%s %d/%d 0x%02x->0x%02x d%ld", CodeName(code), record.iItem,
                      record.iSubItem, record.uOldState, record.uNewState, static_cast<long>(record.lParam));
    }
    return line;
}

// A shown, topmost parent recording the list's records as events, with a
// hook that runs inside the notification (as a script would).
class Parent : public CKelWindow {
public:
    static constexpr char kClass[] = "KelListTestParent";

    // Each fixture builds a new parent, so every test starts from a fresh window and an empty log.
    Parent()
    {
        RegisterWindowClass(kClass);
        const RECT rect{kShownAt.x, kShownAt.y, kShownAt.x + kParentSize.cx, kShownAt.y + kParentSize.cy};
        // WS_CLIPCHILDREN keeps the parent's own painting off the list's area.
        Create(kClass, "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_TOPMOST, rect, nullptr);
        // The window is brought to the foreground so that the synthesized pointer and key input
        // reaches this window and its children.
        SetForegroundWindow(GetSafeHwnd());
        MoveTo(GetSafeHwnd(), kAway);
    }

    HWND Hwnd() const { return GetSafeHwnd(); }
    MessageLog log;
    // Runs after the record is logged, so the log keeps a record even when the hook deletes rows
    // or destroys the list.
    std::function<void(const NMLISTVIEW&)> onNotify;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override
    {
        // Only WM_NOTIFY is intercepted. Every message the list sends there is treated as an
        // NMLISTVIEW.
        if (msg != WM_NOTIFY) return CKelWindow::WindowProc(msg, wparam, lparam);
        const auto& record = *reinterpret_cast<const NMLISTVIEW*>(lparam);
        log.AddEvent(Describe(record));
        if (onNotify) onNotify(record);
        return 0;
    }
};

CKelColorSet Colours()
{
    // The list paints its body in WINDOW, selected rows in HIGHLIGHT, the focus outline in TEXT
    // and the header in FACE3D, as the pixel checks below expect.
    return ColorSetOf({{UI_COLOR_WINDOW, kWindow},
                       {UI_COLOR_HIGHLIGHT, kHighlight},
                       {UI_COLOR_TEXT, kText},
                       {UI_COLOR_FACE3D, kFace}});
}

// Four solid icons side by side.
HIMAGELIST Icons()
{
    // Creates 24-bit images with a mask, with room for 4 and a grow count of 0.
    HIMAGELIST list = ImageList_Create(kIcon, kIcon, ILC_COLOR24 | ILC_MASK, 4, 0);
    Dib strip(4 * kIcon, kIcon);
    for (int i = 0; i < 4; ++i) {
        const RECT cell{i * kIcon, 0, (i + 1) * kIcon, kIcon};
        const CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(kIcons[i]));
        FillRect(strip.Dc(), &cell, brush.Get());
    }
    // The strip's bitmap is taken out of its DC before the image list reads it. GDI allows a
    // bitmap to be selected into only one DC at a time.
    strip.Deselect();
    // ImageList_AddMasked cuts the 48-pixel strip into four 12-pixel images and returns the index
    // of the first one. That index must be 0, so the icons keep the order of kIcons.
    EXPECT_EQ(ImageList_AddMasked(list, strip.Bitmap(), CKelImage::kColourKey), 0);
    strip.Reselect();
    return list;
}

// A list of kColumns with a header and `rows` rows of fixed height, data 10 + row.
std::unique_ptr<CKelListCtrl> MakeList(const Parent& parent, int rows, DWORD style = LCS_AUTOVSCROLL)
{
    auto list = std::make_unique<CKelListCtrl>();
    EXPECT_TRUE(list->CreateList(0, WS_CHILD | WS_VISIBLE | style, kListRect, parent.Hwnd(), kListId));
    // The Setup call gives the list its colours, which must be set before rows are painted.
    list->Setup(1, Colours());
    list->SetHeaderHeight(kHeader);
    for (const int width : kColumns) list->AddColumn(width);
    list->SetAllRowHeights(kRowHeight);
    for (int r = 0; r < rows; ++r) {
        list->AddRow();
        // Row r carries the data 10 + r. Describe therefore prints row 3 as "d13", which keeps the
        // row number readable in the logs.
        list->SetRowData(r, 10 + r);
    }
    list->SetImageList(Icons());
    // Forces a first paint before the test acts, so the rows are on screen when the pointer
    // reaches them.
    UpdateWindow(list->GetSafeHwnd());
    return list;
}

// Returns a point in the list's client coordinates, 30 pixels into the column and halfway down the
// row, assuming the list is not scrolled. For example, CellPoint(3, 2) gives x = 100 + 100 + 30 =
// 230 and y = 20 + 3 * 20 + 10 = 90.
POINT CellPoint(int row, int column)
{
    int x = 0;
    for (int c = 0; c < column; ++c) x += kColumns[c];
    return POINT{x + 30, kHeader + row * kRowHeight + kRowHeight / 2};
}

void Click(HWND hwnd, POINT at)
{
    MoveTo(hwnd, at);
    // Lets the list handle the move, which sets up its hover and capture, before the press
    // arrives. Click does not pump after the release, so callers wait for the results themselves.
    PumpMessages();
    LeftDown();
    LeftUp();
}

// What the list paints, through WM_PRINTCLIENT.
COLORREF Painted(const CKelListCtrl& list, POINT at)
{
    // A new DIB of the list's size is made on every call. WM_PRINTCLIENT paints into it whatever
    // covers the window on screen, so the pixel read back is the list's own drawing.
    Dib shot(kListRect.right - kListRect.left, kListRect.bottom - kListRect.top);
    SendMessageA(list.GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(shot.Dc()), PRF_CLIENT);
    return shot.Pixel(at.x, at.y);
}

class ListTest : public testing::Test {
protected:
    // The parent's constructor has already parked the pointer. The pointer is parked again before
    // each test body so that no row starts hot or held under capture.
    void SetUp() override { MoveTo(parent.Hwnd(), kAway); }

    Parent parent;
};

} // namespace

TEST_F(ListTest, ClickSendsFocusThenSelectionThenClick)
{
    const auto list = MakeList(parent, 5);
    Click(list->GetSafeHwnd(), CellPoint(1, 0));
    // The second click starts only after the first click's three records have arrived. Without
    // this wait, the two sets of records could mix in the log.
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return parent.log.Size() >= 3; }));
    Click(list->GetSafeHwnd(), CellPoint(3, 2));
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return parent.log.Size() >= 8; }));
    EXPECT_TRUE(ExpectSequence(parent.log, {
        seq::Event("ITEMCHANGED 1/-1 0x18->0x19 d11"),
        seq::Event("ITEMCHANGED 1/-1 0x19->0x1b d11"),
        seq::Event("NM_CLICK 1/0 0x10->0x1b d11"),
        // The second click: the old row lets go of each bit before the new
        // row takes it.
        seq::Event("ITEMCHANGED 1/-1 0x03->0x02 d11"),
        seq::Event("ITEMCHANGED 3/-1 0x18->0x19 d13"),
        seq::Event("ITEMCHANGED 1/-1 0x02->0x00 d11"),
        seq::Event("ITEMCHANGED 3/-1 0x19->0x1b d13"),
        seq::Event("NM_CLICK 3/2 0x10->0x1b d13"),
    }, "two clicks"));
    EXPECT_EQ(list->GetFocusedRow(), 3);
    EXPECT_EQ(list->GetSelectedRow(), 3);
    // A click gives the list keyboard focus as well as row focus.
    EXPECT_EQ(GetFocus(), list->GetSafeHwnd());
}

TEST_F(ListTest, KeysMoveFocusAndSelectionAndKeepTheRowInView)
{
    // 20 rows; the body shows 6 whole rows (130 pixels).
    const auto list = MakeList(parent, 20);
    // Key sends real keystrokes, which go to the window with keyboard focus, so the list must have
    // it.
    SetFocus(list->GetSafeHwnd());
    // The expected rows follow from 6 whole rows per page. Down from no focus goes to 0, then 1.
    // PageDown gives 1 + 6 = 7, and End gives 19. Up gives 18, PageUp gives 18 - 6 = 12, and Home
    // gives 0. Up at row 0 stays at 0.
    struct Case {
        WORD key;
        int row;
    } const cases[] = {
        {VK_DOWN, 0}, {VK_DOWN, 1}, {VK_NEXT, 7}, {VK_END, 19}, {VK_UP, 18}, {VK_PRIOR, 12}, {VK_HOME, 0},
        {VK_UP, 0},
    };
    for (const Case& c : cases) {
        Key(c.key);
        // This is an ASSERT because each expected row depends on the one before it. After one
        // miss, the rest of the steps would fail for no new reason.
        ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return list->GetFocusedRow() == c.row; }))
            << "key " << c.key << " focused " << list->GetFocusedRow() << ", expected " << c.row;
        EXPECT_EQ(list->GetSelectedRow(), c.row);
        const RECT row = list->GetCellRect(c.row, 0);
        // The row must lie whole inside the body, below the header and above the list's bottom
        // edge of 150. Otherwise the key did not scroll it into view.
        EXPECT_GE(row.top, kHeader) << "key " << c.key;
        EXPECT_LE(row.bottom, kListRect.bottom - kListRect.top) << "key " << c.key;
    }
}

TEST_F(ListTest, NavigationWithoutRowsDoesNothing)
{
    const auto list = MakeList(parent, 0);
    SetFocus(list->GetSafeHwnd());
    for (const WORD key : {VK_DOWN, VK_END, VK_NEXT, VK_SPACE}) Key(key);
    Click(list->GetSafeHwnd(), CellPoint(2, 0));
    // Waiting for keyboard focus shows that the click on the empty body was handled.
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return GetFocus() == list->GetSafeHwnd(); }));
    // Gives any late notification 100 ms to arrive before the log is checked for being empty.
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(parent.log.Size(), 0u);
    EXPECT_EQ(list->GetFocusedRow(), -1);
    // The body shows the background, the header its face.
    EXPECT_EQ(Painted(*list, CellPoint(2, 0)), kWindow);
    EXPECT_EQ(Painted(*list, POINT{50, kHeader / 2}), kFace);
}

TEST_F(ListTest, ColumnEdgeDragsToZeroAndBack)
{
    auto list = MakeList(parent, 3);
    HWND hwnd = list->GetSafeHwnd();
    const int edge = kColumns[0];
    // Presses at the header's middle height, drags, and releases. It then waits until the list has
    // let go of the capture, or the button is up, so that the next drag starts clean.
    const auto drag = [&](int from, int to) {
        MoveTo(hwnd, POINT{from, kHeader / 2});
        PumpMessages();
        LeftDown();
        PumpMessages();
        MoveTo(hwnd, POINT{to, kHeader / 2});
        PumpMessages();
        LeftUp();
        PumpUntil(kUiDeadline, [&] { return GetCapture() != hwnd || GetAsyncKeyState(VK_LBUTTON) == 0; });
        PumpMessages();
    };
    // The press lands 2 pixels left of column 0's right edge and drags past the list's left side.
    // The width stops at 0 instead of going negative.
    drag(edge - 2, -40);
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return list->GetColumnWidth(0) == 0; })) << list->GetColumnWidth(0);
    // The hidden column is taken from the right half of the shared edge.
    drag(2, 60);
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return list->GetColumnWidth(0) == 58; })) << list->GetColumnWidth(0);
    EXPECT_EQ(list->GetColumnWidth(1), kColumns[1]);
    // An edge drag must not be reported as a click on the column.
    EXPECT_FALSE(parent.log.Contains(seq::Event("COLUMNCLICK -1/0 0x00->0x00 d0")));

    // Destroys the first list before the fixed-header list is made with the same id and rectangle.
    list.reset();
    const auto fixed = MakeList(parent, 3, LCS_AUTOVSCROLL | LCS_FIXEDHEADER);
    hwnd = fixed->GetSafeHwnd();
    drag(edge - 2, edge - 50);
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(fixed->GetColumnWidth(0), kColumns[0]) << "a fixed header does not resize";
}

TEST_F(ListTest, ColumnClickOnlyWhenReleasedOverThePressedColumn)
{
    auto list = MakeList(parent, 3);
    HWND hwnd = list->GetSafeHwnd();
    const auto press = [&](int fromX, int toX) {
        MoveTo(hwnd, POINT{fromX, kHeader / 2});
        PumpMessages();
        LeftDown();
        PumpMessages();
        MoveTo(hwnd, POINT{toX, kHeader / 2});
        PumpMessages();
        LeftUp();
    };
    // This press starts in column 1 (x from 100 to 200) and ends over column 0, so it must not
    // click. The next press stays inside column 0 and sends the only COLUMNCLICK, which has iItem
    // -1 and iSubItem 0.
    press(150, 40);
    press(40, 60);
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return parent.log.Size() >= 1; }));
    PumpMessages();
    EXPECT_TRUE(ExpectSequence(parent.log, {seq::Event("COLUMNCLICK -1/0 0x00->0x00 d0")}, "two presses"));

    list.reset();
    const auto fixed = MakeList(parent, 3, LCS_FIXEDHEADER);
    hwnd = fixed->GetSafeHwnd();
    parent.log.Clear();
    // On a fixed header, a press and release one pixel apart in the same column sends nothing.
    press(40, 41);
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(parent.log.Size(), 0u) << "a fixed header is not pressed";
}

TEST_F(ListTest, CheckImageTogglesAndReportsTheElement)
{
    const auto list = MakeList(parent, 3);
    LCCHKIMAGEELEMENT check;
    // With base index 0, the unchecked look shows icon 0, and the checked look shows the icon two
    // places on.
    check.SetBaseIndex(0);
    check.SetAlign(TDA_LEFT | TDA_TOP);
    // AddElement returns the element's index within its cell. The text is 0, so the check image is
    // 1, which the event record reports as index=1.
    ASSERT_EQ(list->AddElement(1, 1, LCTEXTELEMENT()), 0);
    ASSERT_EQ(list->AddElement(1, 1, check), 1);
    UpdateWindow(list->GetSafeHwnd());
    // The icon's top-left is the cell's, inset by 4 and 2.
    const POINT icon{kColumns[0] + 4 + kIcon / 2, kHeader + kRowHeight + 2 + kIcon / 2};
    EXPECT_EQ(Painted(*list, icon), kIcons[0]);
    Click(list->GetSafeHwnd(), icon);
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return parent.log.Size() >= 1; }));
    EXPECT_TRUE(ExpectSequence(parent.log, {seq::Event("ELEMENTEVENT 1/1 event=5 id=0 index=1")}, "a click"));
    // The check state is read from the list's element, found through its row, column and index.
    const auto* clicked = dynamic_cast<LCCHKIMAGEELEMENT*>(list->GetElement(1, 1, 1));
    ASSERT_NE(clicked, nullptr);
    EXPECT_TRUE(clicked->IsChecked());
    EXPECT_FALSE(check.IsChecked()) << "the list holds its own copy";
    EXPECT_EQ(Painted(*list, icon), kIcons[2]) << "checked shows the pressed icon";
    EXPECT_EQ(list->GetSelectedRow(), -1) << "an element's press is not the row's";
}

TEST_F(ListTest, WindowElementChildGetsTheClickAndTheListReportsItsRow)
{
    const auto list = MakeList(parent, 3);
    LCCHECKBOXELEMENT box;
    box.SetSize(SIZE{60, 16});
    LCBUTTONELEMENT button;
    button.SetSize(SIZE{60, 16});
    ASSERT_EQ(list->AddElement(0, 1, box), 0);
    // Each window element is the first in its cell, so both report index 0.
    ASSERT_EQ(list->AddElement(2, 1, button), 0);
    const HWND boxChild = list->GetElement(0, 1, 0)->GetChild();
    const HWND buttonChild = list->GetElement(2, 1, 0)->GetChild();
    ASSERT_TRUE(IsWindowVisible(boxChild));
    ASSERT_TRUE(IsWindowVisible(buttonChild));
    // The child's control id is known only once the child exists. That is why the expected lines
    // below are built at run time.
    const UINT boxId = static_cast<UINT>(GetDlgCtrlID(boxChild));

    // Hovering the row first: the list holds the capture, and must let go
    // over the child.
    MoveTo(list->GetSafeHwnd(), CellPoint(0, 0));
    PumpUntil(kUiDeadline, [&] { return GetCapture() == list->GetSafeHwnd(); });
    // The point is in the box child's own client coordinates, so the press lands on the child and
    // not on the list.
    Click(boxChild, POINT{8, 8});
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return SendMessageA(boxChild, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return parent.log.Size() >= 1; }));
    // Focus moved by keyboard to the button: its command names its own row,
    // whatever row the pointer was over.
    MoveTo(list->GetSafeHwnd(), CellPoint(0, 0));
    // The pointer is over row 0, but the keystroke goes to the button in row 2. The record must
    // name row 2, the button's own row.
    SetFocus(buttonChild);
    Key(VK_SPACE);
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return parent.log.Size() >= 2; }));
    char first[80];
    std::snprintf(first, sizeof first, "ELEMENTEVENT 0/1 event=%u id=%u index=0", BN_CLICKED, boxId);
    char second[80];
    std::snprintf(second, sizeof second, "ELEMENTEVENT 2/1 event=%u id=%u index=0", BN_CLICKED,
                  static_cast<UINT>(GetDlgCtrlID(buttonChild)));
    EXPECT_TRUE(ExpectSequence(parent.log, {seq::Event(first), seq::Event(second)}, "the children's clicks"));
}

TEST_F(ListTest, HandlersDeletingRowsOrTheListLeaveNothingStale)
{
    struct Case {
        const char* name;
        UINT code;  // the notification whose handler acts
        bool destroy;
        bool onElement;  // click an element rather than the row
    } const cases[] = {
        {"delete in NM_CLICK", NM_CLICK, false, false},
        {"delete in the focus change", LVN_ITEMCHANGED, false, false},
        {"delete in LVN_ELEMENTEVENT", static_cast<UINT>(LVN_ELEMENTEVENT), false, true},
        {"destroy in NM_CLICK", NM_CLICK, true, false},
        {"destroy in LVN_ELEMENTEVENT", static_cast<UINT>(LVN_ELEMENTEVENT), true, true},
    };
    for (const Case& c : cases) {
        // Each case starts from a new list of 6 rows, with a button image in column 0 of every
        // row.
        auto list = MakeList(parent, 6);
        LCBTNIMAGEELEMENT button;
        button.SetAlign(TDA_LEFT | TDA_TOP);
        for (int r = 0; r < 6; ++r) list->AddElement(r, 0, button);
        // The hook uses a raw pointer because it runs inside the list's own notification. After
        // DestroyWindow, the object stays alive, owned by the unique_ptr until the end of the loop
        // pass.
        CKelListCtrl* raw = list.get();
        int acted = 0;
        parent.log.Clear();
        parent.onNotify = [&](const NMLISTVIEW& record) {
            // Acts only on the first record with the chosen code. Later records of the same code,
            // including those sent while rows are being deleted, do not repeat the delete or the
            // destroy.
            if (record.hdr.code != c.code || acted++) return;
            if (c.destroy) {
                raw->DestroyWindow();
            } else {
                raw->DeleteAllRows();
                // A handler may add rows while the old ones are being deleted.
                raw->AddRow();
            }
        };
        // The element point is row 3's button icon. Column 0 starts at x = 0, so it is 4 + 6 = 10
        // across, and 20 + 60 + 2 + 6 = 88 down. Otherwise the click lands in the middle of row 3,
        // column 1.
        const POINT at = c.onElement ? POINT{4 + kIcon / 2, kHeader + 3 * kRowHeight + 2 + kIcon / 2}
                                     : CellPoint(3, 1);
        Click(list->GetSafeHwnd(), at);
        ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return acted > 0; })) << c.name;
        // These points are in the parent's coordinates and fall on the list's former rows 2 and 0.
        // They drive pointer messages through the list after the change, where it must use only
        // the rows that now exist.
        MoveTo(parent.Hwnd(), POINT{kListRect.left + 50, kListRect.top + 70});
        MoveTo(parent.Hwnd(), POINT{kListRect.left + 60, kListRect.top + 30});
        PumpFor(std::chrono::milliseconds(50));
        parent.onNotify = nullptr;
        if (c.destroy) {
            EXPECT_EQ(raw->GetSafeHwnd(), nullptr) << c.name;
            continue;
        }
        // Only the row the handler added is left. Focus, selection and scrolling start over.
        EXPECT_EQ(list->GetRowCount(), 1) << c.name;
        EXPECT_EQ(list->GetFocusedRow(), -1) << c.name;
        EXPECT_EQ(list->GetSelectedRow(), -1) << c.name;
        EXPECT_EQ(list->GetScrollPosition(true), 0) << c.name;
        // Six rows were deleted, so the last record names index 5. All of them are covered by
        // exactly one DELETEALL record.
        EXPECT_TRUE(parent.log.Contains(seq::Event("DELETEITEM 5/0 0x00->0x00 d0"))) << c.name;
        EXPECT_EQ(parent.log.Count(seq::Event("DELETEALL -1/0 0x00->0x00 d0")), 1u) << c.name;
    }
}

// A check box child that notes when its object goes, and whether one of its
// own handlers was still running then.
class ProbeBox : public CKelButton {
public:
    struct Record {
        bool deleted = false;
        bool deletedInHandler = false;
    };
    explicit ProbeBox(Record* record) : record_(record) {}
    ~ProbeBox() override
    {
        record_->deleted = true;
        // depth_ above 0 means the object is being destroyed while one of its own WindowProc calls
        // is still on the stack.
        if (depth_ > 0) record_->deletedInHandler = true;
    }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override
    {
        // Counts nested calls, because handling one message can send further messages to the same
        // window.
        ++depth_;
        const LRESULT result = CKelButton::WindowProc(msg, wparam, lparam);
        --depth_;
        return result;
    }

private:
    // The record belongs to the test and outlives the box, so the destructor can still write to
    // it.
    Record* record_;
    int depth_ = 0;
};

class ProbeBoxElement : public LCCHECKBOXELEMENT {
public:
    explicit ProbeBoxElement(ProbeBox::Record* record) : record_(record) { SetSize(SIZE{60, 16}); }
    // The list stores copies made through Clone. Returning the derived type keeps the probe window
    // and the record pointer in every copy.
    std::unique_ptr<LCELEMENT> Clone() const override { return std::make_unique<ProbeBoxElement>(*this); }

protected:
    std::unique_ptr<CKelWindow> MakeWindow(HWND parent, UINT id, const RECT& rect) override
    {
        // Returns nullptr when the child window cannot be created. Otherwise it hands the new box
        // to the caller.
        auto box = std::make_unique<ProbeBox>(record_);
        if (!box->CreateButton("", WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, rect, parent, id)) return nullptr;
        return box;
    }

private:
    ProbeBox::Record* record_;
};

// A list owned by its window (as the window definitions make it), closed by
// the handler of its check box child's event: the list and the child go, but
// the child only once its own click handler has returned.
TEST_F(ListTest, ClosingTheListFromAChildsEventFreesTheChildAfterItsHandler)
{
    ProbeBox::Record record;
    // The unique_ptr gives the object up. After SetAutoDelete(true), the object's life is tied to
    // its window, as the comment above says.
    CKelListCtrl* list = MakeList(parent, 3).release();
    list->SetAutoDelete(true);
    {
        const ProbeBoxElement box(&record);
        ASSERT_EQ(list->AddElement(1, 1, box), 0);
    }
    const HWND hwnd = list->GetSafeHwnd();
    const HWND child = list->GetElement(1, 1, 0)->GetChild();
    ASSERT_TRUE(IsWindowVisible(child));
    bool closed = false;
    parent.onNotify = [&](const NMLISTVIEW& notified) {
        if (notified.hdr.code != static_cast<UINT>(LVN_ELEMENTEVENT) || closed) return;
        closed = true;
        // Destroys the list from inside the notification, which the child's click set off while
        // its handler is still running.
        DestroyWindow(hwnd);
    };
    Click(child, POINT{8, 8});
    // Waits for the box object to be destroyed as well as the close, so the check of
    // deletedInHandler below reads the final record.
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return closed && record.deleted; }));
    parent.onNotify = nullptr;
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(record.deletedInHandler) << "the child's object went while its click handler ran";
}

TEST_F(ListTest, CopiesOfAWindowElementShareOneChild)
{
    const auto list = MakeList(parent, 3);
    LCWINDOWELEMENT element;
    element.SetSize(SIZE{40, 12});
    // The child is created under the list with id 500 before any copy exists, so every copy refers
    // to this one window.
    ASSERT_TRUE(element.CreateChild(list->GetSafeHwnd(), 500));
    const HWND child = element.GetChild();
    ASSERT_EQ(list->AddElement(0, 0, element), 0);
    ASSERT_EQ(list->AddElement(1, 0, element), 0);
    auto& registry = CKelWindowElementMgr::Instance();
    EXPECT_TRUE(registry.IsElementWindow(child));
    // The count is 3: the template plus the list's two copies.
    EXPECT_EQ(registry.UseCount(child), 3);
    {
        // More copies than a 16-bit count holds: the child outlives them all.
        std::vector<std::unique_ptr<LCELEMENT>> copies;
        for (int i = 0; i < 70000; ++i) copies.push_back(list->GetElement(0, 0, 0)->Clone());
        // 70000 clones on top of 3 gives 70003, more than 65535. A count kept in 16 bits would
        // have wrapped.
        EXPECT_EQ(registry.UseCount(child), 70003);
    }
    EXPECT_TRUE(IsWindow(child));
    // Deleting the rows releases the list's two copies. That leaves only the template's use.
    list->DeleteAllRows();
    EXPECT_TRUE(IsWindow(child)) << "the template still holds it";
    EXPECT_EQ(registry.UseCount(child), 1);
    {
        // Moving the template into a local whose scope ends at once releases the last use. The
        // child window is then destroyed and dropped from the registry.
        const LCWINDOWELEMENT last = std::move(element);
    }
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(registry.IsElementWindow(child));
}

TEST_F(ListTest, WindowElementInAHalfScrolledRowIsHidden)
{
    // Rows of 30 pixels, body of 130: the list scrolls by 20-pixel lines.
    const auto list = MakeList(parent, 10);
    list->SetAllRowHeights(30);
    // One row that differs from the rest means the list no longer has a fixed height, so it
    // reports -1.
    list->SetRowHeight(0, 31);
    EXPECT_EQ(list->GetFixedRowHeight(), -1);
    LCWINDOWELEMENT element;
    element.SetSize(SIZE{40, 20});
    ASSERT_EQ(list->AddElement(1, 0, element), 0);
    const HWND child = list->GetElement(1, 0, 0)->GetChild();
    EXPECT_TRUE(IsWindowVisible(child));
    // Row 1 spans body pixels 31 to 61. After a scroll of 20, its top is at 11 and it is still
    // whole.
    SendMessageA(list->GetSafeHwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(list->GetScrollPosition(true), 20);
    EXPECT_TRUE(IsWindowVisible(child)) << "row 1 still whole";
    // After a scroll of 40, row 1's top is at -9. The row is cut, so its child is hidden.
    SendMessageA(list->GetSafeHwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(list->GetScrollPosition(true), 40);
    EXPECT_FALSE(IsWindowVisible(child)) << "row 1 cut at the top";
    SendMessageA(list->GetSafeHwnd(), WM_VSCROLL, SB_TOP, 0);
    EXPECT_TRUE(IsWindowVisible(child));
    RECT placed{};
    GetWindowRect(child, &placed);
    // Converts the child's screen rectangle into the list's client coordinates.
    MapWindowPoints(nullptr, list->GetSafeHwnd(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 4);
    // Row 1 starts at 20 + 31 in the client area. The 20-pixel child sits (30 - 20) / 2 = 5 pixels
    // below that.
    EXPECT_EQ(placed.top, kHeader + 31 + 5) << "vertically centred in the inset cell";
}

TEST_F(ListTest, OperationsCheckEveryIndex)
{
    const auto list = MakeList(parent, 2);
    // The list has 2 rows, so -2, -1, 2 and 1000 all fall outside. Each setter returns false, and
    // GetRowData returns 0.
    for (const int row : {-2, -1, 2, 1000}) {
        EXPECT_FALSE(list->SetState(row, LCIS_SELECTED, LCIS_SELECTED)) << row;
        EXPECT_FALSE(list->SetRowHeight(row, 5)) << row;
        EXPECT_FALSE(list->SetRowData(row, 5)) << row;
        EXPECT_FALSE(list->SelectRow(row)) << row;
        EXPECT_FALSE(list->SetRowImage(row, {})) << row;
        EXPECT_FALSE(list->EnsureVisible(row)) << row;
        EXPECT_EQ(list->GetRowData(row), 0) << row;
    }
    // There are three columns, so the valid range is 0 to 2.
    for (const int column : {-1, 3, 99}) {
        EXPECT_EQ(list->AddElement(0, column, LCTEXTELEMENT()), -1) << column;
        EXPECT_FALSE(list->SetColumnWidth(column, 5)) << column;
        EXPECT_EQ(list->GetElement(0, column, 0), nullptr) << column;
    }
    // Row 2 is one past the last row, so it is rejected as well.
    EXPECT_EQ(list->AddElement(2, 0, LCTEXTELEMENT()), -1);
    // The cell has no elements, so index 0 does not exist.
    EXPECT_EQ(list->GetElement(0, 0, 0), nullptr);
    EXPECT_FALSE(list->SetColumnWidth(0, -5)) << "negative widths are ignored";
    // Rejected calls send no notification.
    EXPECT_EQ(parent.log.Size(), 0u);

    // A fixed height of 0 or less means rows of their own heights: nothing
    // divides by it, and a line is 20 pixels.
    for (const int height : {0, -7}) {
        list->SetAllRowHeights(height);
        EXPECT_EQ(list->GetFixedRowHeight(), -1);
        // AddRow returns the new row's index, which is passed straight to SetRowHeight.
        for (int r = 0; r < 12; ++r) list->SetRowHeight(list->AddRow(), 25);
        Click(list->GetSafeHwnd(), CellPoint(1, 0));
        PumpUntil(kUiDeadline, [&] { return list->GetFocusedRow() >= 0; });
        SendMessageA(list->GetSafeHwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
        EXPECT_EQ(list->GetScrollPosition(true), 20);
        // WM_KEYDOWN is sent directly to the list, which skips the input queue and keyboard focus.
        SendMessageA(list->GetSafeHwnd(), WM_KEYDOWN, VK_END, 0);
        EXPECT_EQ(list->GetFocusedRow(), list->GetRowCount() - 1);
        // Clears the rows so the second height case starts from an empty list.
        list->DeleteAllRows();
    }
}

TEST_F(ListTest, RowsGoInAndOutAnywhereTakingTheirStatesAlong)
{
    const auto list = MakeList(parent, 3);
    ASSERT_TRUE(list->SelectRow(1));
    parent.log.Clear();
    // There are 3 rows, so 4 is past the end. Only 0 to 3 are valid places to insert.
    for (const int row : {-1, 4, 1000}) EXPECT_EQ(list->InsertRow(row), -1) << row;
    EXPECT_EQ(list->InsertRow(0), 0);
    // Row 1 was both selected and focused. Inserting above it moves both states down to row 2.
    EXPECT_EQ(list->GetSelectedRow(), 2) << "the selection moves with its row";
    EXPECT_EQ(list->GetFocusedRow(), 2);
    EXPECT_EQ(list->GetRowData(1), 10) << "rows below moved down";
    EXPECT_EQ(list->GetRowHeight(0), kRowHeight) << "the fixed height";
    // 4 equals the row count at this point, so the row goes at the end.
    EXPECT_EQ(list->InsertRow(4, 33), 4) << "at the end, with its own height";
    EXPECT_EQ(list->GetRowHeight(4), 33);
    EXPECT_EQ(list->GetFixedRowHeight(), -1) << "rows keep their own heights from now on";
    EXPECT_EQ(parent.log.Size(), 0u) << "insertions are not announced";

    ASSERT_TRUE(list->AddElement(3, 0, LCTEXTELEMENT()) >= 0);
    // ClearCell removes every element in the cell. It returns false for a column or row that does
    // not exist.
    EXPECT_TRUE(list->ClearCell(3, 0));
    EXPECT_EQ(list->GetElementCount(3, 0), 0);
    EXPECT_FALSE(list->ClearCell(3, 9));
    EXPECT_FALSE(list->ClearCell(9, 0));

    // There are now 5 rows, so 5 is past the end.
    for (const int row : {-1, 5, 1000}) EXPECT_FALSE(list->DeleteRow(row)) << row;
    EXPECT_TRUE(list->DeleteRow(0));
    EXPECT_EQ(list->GetSelectedRow(), 1) << "the selection moves up with its row";
    EXPECT_TRUE(list->DeleteRow(1));
    EXPECT_EQ(list->GetSelectedRow(), -1) << "the selected row went";
    EXPECT_EQ(list->GetFocusedRow(), -1);
    // The data left are 10 and 12, followed by the row inserted at the end. The rows that held 0
    // and 11 were deleted.
    EXPECT_EQ(list->GetRowCount(), 3);
    EXPECT_EQ(list->GetRowData(0), 10);
    EXPECT_EQ(list->GetRowData(1), 12);
    // DELETEITEM records name each row's index at the time it was deleted, and they carry 0 as
    // data, not the row's data.
    EXPECT_TRUE(ExpectSequence(parent.log, {seq::Event("DELETEITEM 0/0 0x00->0x00 d0"),
                                            seq::Event("DELETEITEM 1/0 0x00->0x00 d0")}, "two rows deleted"));
}

TEST(ListText, CopiesAreBoundedAndKeepWholeCharacters)
{
    const std::string hangul = "\xB0\xA1";  // one double-byte character
    struct Case {
        std::string text;
        size_t kept;
    } const cases[] = {
        {std::string(1023, 'a'), 1023},
        {std::string(5000, 'a'), 1023},
        // Under 949 it would end inside the character; under 1252 they are two letters.
        {std::string(1022, 'a') + hangul, KoreanCodePage() ? 1022u : 1023u},
        {std::string(1021, 'a') + hangul + "b", 1023},
        {std::string(1022, 'a') + "\xB0", 1023},  // a lone lead byte at the end
        {"", 0},
    };
    for (const Case& c : cases) {
        LCTEXTELEMENT text;
        text.SetText(c.text);
        EXPECT_EQ(text.GetText().size(), c.kept) << c.text.size();
        // Whatever is kept is the text's first bytes, unchanged.
        EXPECT_EQ(text.GetText(), c.text.substr(0, c.kept));
    }
}

// A cell's text is measured and drawn in the system code page: its letters
// (Hangul under 949, accented Latin under 1252) draw as themselves, eight
// "\xE9" under 1252 are eight e-acute (as wide as eight e), and a lone lead
// byte at the end is left out.
TEST(ListText, CellsShowTheCodePageAndNoHalfCharacter)
{
    Dib dib(120, 20);
    // The context draws into the DIB's DC.
    const LCCONTEXT context{dib.Dc(), nullptr, CLR_INVALID};
    const auto element = [](const std::string& caption) {
        LCTEXTELEMENT made;
        made.SetText(caption);
        return made;
    };
    const auto drawn = [&](const std::string& caption) {
        dib.Fill(RGB(255, 255, 255));
        element(caption).Draw(context, RECT{0, 0, 120, 20});
        // GdiFlush makes sure batched GDI drawing has reached the DIB's bits before Bytes reads
        // them.
        GdiFlush();
        return dib.Bytes();
    };
    const auto width = [&](const std::string& caption) { return element(caption).GetSize(context).cx; };
    // Each callback draws or measures a single caption on its own. The helpers pass in their own
    // strings.
    ExpectCodePageText(drawn, "a cell");
    ExpectCodePageWidths(width, "a cell");
}

TEST_F(ListTest, RowsShowSelectionFocusAndRowImageFrames)
{
    const auto list = MakeList(parent, 4);
    list->SelectRow(1);
    const POINT inRow1{150, kHeader + kRowHeight + kRowHeight / 2};
    // This point is in the middle of row 1, where the selection highlight fills the row.
    EXPECT_EQ(Painted(*list, inRow1), kHighlight);
    // The outline is checked at the row's top-left pixel, which the highlight does not cover.
    EXPECT_EQ(Painted(*list, POINT{0, kHeader + kRowHeight}), kText) << "the focus outline";
    EXPECT_EQ(Painted(*list, POINT{150, kHeader + kRowHeight / 2}), kWindow);

    // A row image of four frames: normal, hot, selected and focused, focused.
    constexpr COLORREF kFrames[] = {RGB(250, 200, 0), RGB(0, 200, 250), RGB(200, 0, 250), RGB(90, 90, 90)};
    // The bitmap is 40 pixels wide and a row tall. Each 10-pixel band is one frame in kFrames
    // order, so x / 10 picks the frame.
    const std::string file = WriteBmp("list_row.bmp", 4 * 10, kRowHeight, [&](int x, int) { return kFrames[x / 10]; });
    for (int r = 0; r < 4; ++r) list->SetRowImage(r, LoadImage(file.c_str()));
    // Row 1 is selected and focused, so it shows frame 2. Row 2 has no state, so it shows frame 0.
    EXPECT_EQ(Painted(*list, inRow1), kFrames[2]);
    EXPECT_EQ(Painted(*list, CellPoint(2, 1)), kFrames[0]);
    MoveTo(list->GetSafeHwnd(), CellPoint(2, 1));
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return list->GetHotRow() == 2; }));
    EXPECT_EQ(Painted(*list, CellPoint(2, 1)), kFrames[1]);
    // Clears only the selected bit on row 1 and leaves focus. Focus alone shows frame 3.
    list->SetState(1, 0, LCIS_SELECTED);
    EXPECT_EQ(Painted(*list, inRow1), kFrames[3]);
    // Leaving the list clears the hot row.
    MoveTo(parent.Hwnd(), kAway);
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return list->GetHotRow() == -1; }));
    EXPECT_EQ(Painted(*list, CellPoint(2, 1)), kFrames[0]);
}

// Picture cells: drawn as they are, keyed on the key colour (the row shows
// through), or greyed with the luminance weights of every grey picture.
TEST_F(ListTest, PictureCellsDrawPlainKeyedAndGreyed)
{
    constexpr COLORREF kGreen = RGB(0, 200, 0);
    constexpr int kSide = 12;
    // The top-left 4 by 4 pixels are in the key colour. Every other pixel is green.
    const std::string file = WriteBmp("list_picture.bmp", kSide, kSide, [&](int x, int y) {
        return x < 4 && y < 4 ? CKelImage::kColourKey : kGreen;
    });
    const struct {
        bool keyed;
        bool grey;
        COLORREF body;
    } cases[] = {
        {false, false, kGreen},
        {true, false, kGreen},
        // 0.6094 of 200.
        {false, true, RGB(122, 122, 122)},
    };
    const auto list = MakeList(parent, 3);
    for (int row = 0; row < 3; ++row) {
        LCPICTUREELEMENT picture;
        picture.SetPicture(LoadImage(file.c_str()));
        picture.SetAlign(TDA_LEFT | TDA_TOP);
        picture.SetColourKey(cases[row].keyed);
        picture.SetGrayscale(cases[row].grey);
        ASSERT_EQ(list->AddElement(row, 0, picture), 0);
    }
    for (int row = 0; row < 3; ++row) {
        const int top = kHeader + row * kRowHeight + 2;
        // Samples the centre of the 12-pixel picture, which the key-colour corner does not touch.
        const COLORREF body = Painted(*list, POINT{4 + kSide / 2, top + kSide / 2});
        EXPECT_TRUE(NearColour(body, cases[row].body, 1)) << "row " << row << " shows 0x" << std::hex << body;
        if (cases[row].keyed) {
            // The keyed corner shows the unselected row's background colour.
            EXPECT_EQ(Painted(*list, POINT{4 + 1, top + 1}), kWindow) << "the keyed corner";
        }
    }
    // Drawing the keyed cell again and again holds on to no GDI object.
    Painted(*list, POINT{0, 0});
    const std::size_t before = GdiObjectCount();
    for (int i = 0; i < 20; ++i) Painted(*list, POINT{0, 0});
    EXPECT_EQ(GdiObjectCount(), before) << "GDI objects after 20 paints";
}

TEST(ListElements, StateMachinesFollowThePointer)
{
    // Each step: what the pointer does, then the icon offset shown (or the
    // link's underline) and whether the element reacted.
    struct Step {
        // -1 calls OnClicked instead of OnMouseState. For that step, reacted stays true.
        int kind;  // LCMS_*, or -1 for a click
        int look;
        bool reacts;
    };
    struct Case {
        const char* name;
        std::function<std::unique_ptr<LCBTNIMAGEELEMENT>()> make;
        std::vector<Step> steps;
    } const cases[] = {
        {"button icons", [] { return std::make_unique<LCBTNIMAGEELEMENT>(); },
         {{LCMS_HOVER, 1, true}, {LCMS_PRESSED, 2, true}, {LCMS_NONE, 0, true}}},
        {"check icons", [] { return std::make_unique<LCCHKIMAGEELEMENT>(); },
         {{LCMS_HOVER, 1, true}, {LCMS_PRESSED, 0, true}, {-1, 2, true}, {LCMS_HOVER, 2, true},
          {LCMS_NONE, 2, true}, {-1, 0, true}, {LCMS_HOVER, 1, true}}},
        {"disabled button", [] {
             auto element = std::make_unique<LCBTNIMAGEELEMENT>();
             element->SetEnabled(false);
             return element;
         },
         {{LCMS_HOVER, 3, false}, {LCMS_PRESSED, 3, false}}},
    };
    for (const Case& c : cases) {
        const auto element = c.make();
        // With base 10, the image index is always 10 plus the look. This ties each look to its
        // image.
        element->SetBaseIndex(10);
        for (const Step& step : c.steps) {
            bool reacted = true;
            if (step.kind < 0) {
                element->OnClicked();
            } else {
                // The return value tells whether the element changed because of the pointer. A
                // disabled button returns false and keeps look 3.
                reacted = element->OnMouseState(step.kind);
            }
            EXPECT_EQ(element->GetLook(), step.look) << c.name << " after " << step.kind;
            EXPECT_EQ(element->GetImageIndex(), 10 + step.look) << c.name;
            EXPECT_EQ(reacted, step.reacts) << c.name << " after " << step.kind;
        }
    }

    LCLINKELEMENT link;
    // A link is underlined only while it is hovered or pressed. LCMS_NONE takes the underline
    // away.
    EXPECT_FALSE(link.IsUnderlined());
    for (const int kind : {LCMS_HOVER, LCMS_PRESSED}) {
        EXPECT_TRUE(link.OnMouseState(kind));
        EXPECT_TRUE(link.IsUnderlined()) << kind;
    }
    link.OnMouseState(LCMS_NONE);
    EXPECT_FALSE(link.IsUnderlined());
    LCTEXTELEMENT text;
    EXPECT_FALSE(text.OnMouseState(LCMS_HOVER)) << "plain text does not react";
}

TEST_F(ListTest, ScrollRangesFollowTheStyles)
{
    // 10 rows of 20 (200 pixels) and 280 pixels of columns, both bars shown.
    // Without a fixed thumb the page is the view less a row but one pixel,
    // so the last row can come up whole; with one the page is 0 and the
    // range ends where the last row does.
    struct Case {
        DWORD style;
    } const cases[] = {{LCS_VSCROLL | LCS_HSCROLL}, {LCS_VSCROLL | LCS_HSCROLL | LCS_FIXEDSCROLLTHUMB}};
    for (const Case& c : cases) {
        const auto list = MakeList(parent, 10, c.style);
        ASSERT_TRUE(list->IsScrollBarShown(true));
        ASSERT_TRUE(list->IsScrollBarShown(false));
        const int hBar = GetSystemMetrics(SM_CYHSCROLL);
        const int vBar = GetSystemMetrics(SM_CXVSCROLL);
        // For example, with a 17-pixel bar, the body is 150 - 20 - 17 = 113. The page is then 113
        // - 19 = 94, and with a fixed thumb, nMax is 219 - 113 = 106.
        const int body = kListRect.bottom - kListRect.top - kHeader - hBar;
        const SCROLLINFO vertical = list->ScrollBar(true).GetScrollInfo();
        const SCROLLINFO horizontal = list->ScrollBar(false).GetScrollInfo();
        const bool fixedThumb = (c.style & LCS_FIXEDSCROLLTHUMB) != 0;
        EXPECT_EQ(vertical.nMax, fixedThumb ? 200 + 19 - (body - 1) - 1 : 199);
        EXPECT_EQ(static_cast<int>(vertical.nPage), fixedThumb ? 0 : body - 19);
        const int width = kListRect.right - kListRect.left - vBar;
        // With a 17-pixel bar, the width is 283. A fixed thumb then gives 280 - 283 = -3, which is
        // raised to 0.
        EXPECT_EQ(horizontal.nMax, std::max(0, fixedThumb ? 280 - (width - 1) - 1 : 279));
        EXPECT_EQ(static_cast<int>(horizontal.nPage), fixedThumb ? 0 : width);
        // The wheel scrolls the vertical bar a row at a time; the end keeps
        // whole rows at the top.
        SendMessageA(list->GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
        EXPECT_EQ(list->GetScrollPosition(true), kRowHeight);
        list->EnsureVisible(9);
        EXPECT_EQ(list->GetScrollPosition(true) % kRowHeight, 0);
        EXPECT_LE(list->GetCellRect(9, 0).bottom, kListRect.bottom - kListRect.top - hBar);
    }
}

TEST_F(ListTest, RightAndDoubleClicksAreReported)
{
    const auto list = MakeList(parent, 3);
    // Row 0 starts selected and focused, so the left click below has a previous row to clear.
    list->SelectRow(0);
    parent.log.Clear();
    const HWND hwnd = list->GetSafeHwnd();
    MoveTo(hwnd, CellPoint(1, 1));
    PumpMessages();
    // The right button goes through SendInput directly, because the helpers only wrap the left
    // button.
    Mouse(MOUSEEVENTF_RIGHTDOWN);
    Mouse(MOUSEEVENTF_RIGHTUP);
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return parent.log.Size() >= 1; }));
    // The two left clicks follow each other at once on the same point, so the second one counts as
    // a double click. It adds only NM_DBLCLK, with no state change.
    LeftDown();
    LeftUp();
    LeftDown();
    LeftUp();
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return parent.log.Size() >= 7; }));
    EXPECT_TRUE(ExpectSequence(parent.log, {
        seq::Event("NM_RCLICK 1/1 0x10->0x10 d11"),
        seq::Event("ITEMCHANGED 0/-1 0x03->0x02 d10"),
        seq::Event("ITEMCHANGED 1/-1 0x18->0x19 d11"),
        seq::Event("ITEMCHANGED 0/-1 0x02->0x00 d10"),
        seq::Event("ITEMCHANGED 1/-1 0x19->0x1b d11"),
        seq::Event("NM_CLICK 1/1 0x10->0x1b d11"),
        seq::Event("NM_DBLCLK 1/1 0x00->0x00 d11"),
    }, "right click, then a double click"));
    EXPECT_EQ(list->GetSelectedRow(), 1) << "a right click selects nothing";
}

// A list far larger than any screen: its first paint ends (the window is
// left valid) and what shows of it is painted, within a deadline.
TEST_F(ListTest, AListLargerThanTheScreenPaintsWhatShows)
{
    auto list = std::make_unique<CKelListCtrl>();
    // At 30000 pixels square, the list is far larger than any screen.
    ASSERT_TRUE(list->CreateList(0, WS_CHILD | WS_VISIBLE | LCS_AUTOVSCROLL, RECT{10, 10, 30010, 30010},
                                 parent.Hwnd(), kListId));
    list->Setup(1, Colours());
    list->SetHeaderHeight(kHeader);
    list->AddColumn(200);
    list->SetAllRowHeights(kRowHeight);
    for (int r = 0; r < 3; ++r) list->AddRow();
    list->SelectRow(1);
    const HWND hwnd = list->GetSafeHwnd();
    // An empty update region means the first paint ran to its end and validated the window.
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return !GetUpdateRect(hwnd, nullptr, FALSE); }))
        << "the first paint never ends";
    Dib shot(100, 100);
    SendMessageA(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(shot.Dc()), PRF_CLIENT);
    // The middle of row 1 at x = 30 must be highlighted. The point below the three rows must show
    // the plain background.
    EXPECT_EQ(shot.Pixel(30, kHeader + kRowHeight + kRowHeight / 2), kHighlight) << "the selected row";
    EXPECT_EQ(shot.Pixel(30, kHeader + 3 * kRowHeight + 5), kWindow) << "below the rows";
}

TEST_F(ListTest, HostileSizesAndRangesAreSurvived)
{
    auto list = std::make_unique<CKelListCtrl>();
    // The list starts with no size at all, and with a border and both automatic scroll bars.
    ASSERT_TRUE(list->CreateList(0, WS_CHILD | WS_VISIBLE | WS_BORDER | LCS_AUTOVSCROLL | LCS_AUTOHSCROLL,
                                 RECT{5, 5, 5, 5}, parent.Hwnd(), kListId));
    list->SetHeaderHeight(-40);
    // A negative header height is stored as 0.
    EXPECT_EQ(list->GetHeaderHeight(), 0);
    list->AddColumn(INT_MAX);
    // A negative column width is stored as 0. INT_MAX is passed as it is, to test overflow in the
    // sums of widths.
    list->AddColumn(-3);
    EXPECT_EQ(list->GetColumnWidth(1), 0);
    list->SetRowHeight(list->AddRow(), INT_MAX);
    list->SetRowHeight(list->AddRow(), -9);
    LCTEXTELEMENT text;
    text.SetText("\xB0");  // a lone lead byte
    EXPECT_EQ(list->AddElement(0, 0, text), 0);
    // Each scroll code is sent to both bars while the view is too small to show anything.
    for (const WPARAM code : {SB_BOTTOM, SB_PAGEDOWN, SB_LINEDOWN, SB_TOP}) {
        SendMessageA(list->GetSafeHwnd(), WM_VSCROLL, code, 0);
        SendMessageA(list->GetSafeHwnd(), WM_HSCROLL, code, 0);
    }
    SendMessageA(list->GetSafeHwnd(), WM_KEYDOWN, VK_END, 0);
    Dib shot(4, 4);
    // Prints into a 4 by 4 DIB. Nothing is checked beyond the call returning.
    SendMessageA(list->GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(shot.Dc()), PRF_CLIENT);
    // Grown to a usable size, it paints and answers the pointer.
    SetWindowPos(list->GetSafeHwnd(), nullptr, 0, 0, 200, 100, SWP_NOZORDER | SWP_NOMOVE);
    SendMessageA(list->GetSafeHwnd(), WM_VSCROLL, SB_BOTTOM, 0);
    // After the scroll to the bottom, the position must not have wrapped below 0.
    EXPECT_GE(list->GetScrollPosition(true), 0);
    Click(list->GetSafeHwnd(), POINT{50, 50});
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return list->GetFocusedRow() >= 0; }));
    // Forces one more paint at the new size. It is not checked.
    UpdateWindow(list->GetSafeHwnd());
}
