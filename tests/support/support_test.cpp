// The test-support library: sequence comparison, the recording windows and
// the pump, which every window test relies on to fail when it should.
#include "tests/support/MessageLog.h"
#include "tests/support/Pump.h"
#include "tests/support/RecordingWindow.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A made-up handle: it is only compared and printed (as hwnd=0x1234), never used as a window.
const HWND kButton = reinterpret_cast<HWND>(0x1234);

NMHDR Header(UINT code, UINT_PTR id, HWND from)
{
    NMHDR header{};
    header.code = code;
    header.idFrom = id;
    header.hwndFrom = from;
    return header;
}

// A log of: WM_SETFOCUS(wparam 3), NM_CLICK from control 7, event "tick" 2.
MessageLog Sample()
{
    MessageLog log;
    log.Add(nullptr, WM_SETFOCUS, 3, 0);
    const NMHDR click = Header(NM_CLICK, 7, kButton);
    // click dies when Sample returns, so the later comparisons pass only because Add reads code,
    // id and hwnd from the header at the time of the call.
    log.Add(nullptr, WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&click));
    log.AddEvent("tick", 2);
    return log;
}

TEST(ExpectSequence, ComparesOnlyTheFlaggedFieldsAndSkipsOptionalEntries)
{
    // Every case runs against the same Sample log. In the failure messages, four spaces mark a
    // matched entry, "  - " an expected one not recorded, "  + " a recorded one not expected and "
    // ? " an optional one that was absent.
    struct {
        const char* what;
        std::vector<MessageEntry> expected;
        bool passes;
        // Lines the failure must show.
        std::vector<std::string> shown;
    } const cases[] = {
        {"same", {{WM_SETFOCUS, seq::wparam, 3}, seq::Notify(NM_CLICK, 7, kButton), seq::Event("tick", 2)}, true, {}},
        {"unflagged fields ignored", {{WM_SETFOCUS}, {WM_NOTIFY}, seq::Event("tick")}, true, {}},
        {"optional absent", {{WM_SETFOCUS}, {WM_KILLFOCUS, seq::optional}, {WM_NOTIFY}, seq::Event("tick")}, true, {}},
        {"optional present", {{WM_SETFOCUS, seq::optional}, {WM_NOTIFY}, seq::Event("tick")}, true, {}},
        {"optional notification absent",
         {{WM_SETFOCUS}, seq::Optional(seq::Notify(NM_SETFOCUS, 7)), {WM_NOTIFY}, seq::Event("tick")},
         true,
         {}},
        {"optional before a required twin",
         {{WM_SETFOCUS, seq::optional}, {WM_SETFOCUS}, {WM_NOTIFY}, seq::Event("tick")},
         true,
         {}},
        {"wparam differs",
         {{WM_SETFOCUS, seq::wparam, 4}, {WM_NOTIFY}, seq::Event("tick")},
         false,
         {"  - WM_SETFOCUS wparam=0x4", "  + WM_SETFOCUS wparam=0x3 lparam=0x0"}},
        {"code differs",
         {{WM_SETFOCUS}, seq::Notify(NM_RCLICK, 7), seq::Event("tick")},
         false,
         {"  - WM_NOTIFY code=NM_RCLICK id=7", "  + WM_NOTIFY code=NM_CLICK id=7 hwnd=0x1234"}},
        {"event differs",
         {{WM_SETFOCUS}, {WM_NOTIFY}, seq::Event("tick", 1)},
         false,
         {"  - \"tick\" id=1", "  + \"tick\" id=2"}},
        {"one missing",
         {{WM_SETFOCUS}, {WM_KILLFOCUS}, {WM_NOTIFY}, seq::Event("tick")},
         false,
         {"    WM_SETFOCUS wparam=0x3 lparam=0x0", "  - WM_KILLFOCUS", "    WM_NOTIFY code=NM_CLICK id=7 hwnd=0x1234"}},
        {"one more recorded",
         {{WM_SETFOCUS}, seq::Event("tick")},
         false,
         {"  + WM_NOTIFY code=NM_CLICK id=7 hwnd=0x1234"}},
        {"order", {{WM_NOTIFY}, {WM_SETFOCUS}, seq::Event("tick")}, false, {}},
        {"optional missing is shown",
         {{WM_APP + 3, seq::optional}, {WM_SETFOCUS}, {WM_NOTIFY}},
         false,
         {"  ? WM_APP+3", "  + \"tick\" id=2"}},
    };
    const MessageLog log = Sample();
    for (const auto& c : cases) {
        const testing::AssertionResult result = ExpectSequence(log, c.expected, c.what);
        EXPECT_EQ(static_cast<bool>(result), c.passes) << c.what << "\n" << result.message();
        // The appended newline makes each expected text match a whole line, not just the start of
        // a longer one.
        for (const std::string& line : c.shown)
            EXPECT_NE(std::string(result.message()).find(line + "\n"), std::string::npos)
                << c.what << ": no line \"" << line << "\" in\n"
                << result.message();
    }
}

TEST(MessageLog, DecodesNotificationsCommandsAndItems)
{
    MessageLog log;
    const NMHDR header = Header(NM_RCLICK, 9, kButton);
    log.Add(nullptr, WM_NOTIFY, 9, reinterpret_cast<LPARAM>(&header));
    // MAKEWPARAM puts the id 5 in the low word and BN_CLICKED in the high word; BN_CLICKED is 0,
    // hence code=0x0 id=5 in the description below.
    log.Add(nullptr, WM_COMMAND, MAKEWPARAM(5, BN_CLICKED), reinterpret_cast<LPARAM>(kButton));
    DRAWITEMSTRUCT draw{};
    draw.itemID = 501;
    log.Add(nullptr, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    // seq::id compares only the id, which for WM_DRAWITEM is taken from itemID 501.
    MessageEntry drawn(WM_DRAWITEM, seq::id);
    drawn.id = 501;
    EXPECT_TRUE(ExpectSequence(log, {seq::Notify(NM_RCLICK, 9, kButton), seq::Command(BN_CLICKED, 5, kButton), drawn},
                               "decoded"));
    EXPECT_EQ(log.Count({WM_DRAWITEM}), 1u);
    // The logged notification from control 9 is NM_RCLICK, so an entry asking for NM_CLICK with
    // that id is not found.
    EXPECT_FALSE(log.Contains(seq::Notify(NM_CLICK, 9)));
    EXPECT_EQ(Describe(log.Entries()[1]), "WM_COMMAND code=0x0 id=5 hwnd=0x1234");
}

// A button under a recording parent: its click reaches the parent as
// WM_COMMAND, and a spy on the button sees BM_CLICK first.
TEST(RecordingWindow, RecordsWhatReachesTheParent)
{
    RecordingWindow parent;
    // The HMENU of a child window is its control id, 5, which the parent's WM_COMMAND carries.
    const HWND button = CreateWindowExA(0, "BUTTON", "b", WS_CHILD | BS_PUSHBUTTON, 0, 0, 40, 20, parent.Get(),
                                        reinterpret_cast<HMENU>(5), GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(button);
    {
        MessageSpy spy(button, [](UINT message) { return message == BM_CLICK; });
        {
            // A second spy on the same window records beside the first.
            MessageSpy inner(button, [](UINT message) { return message == BM_CLICK; });
            // Both spies see this click, but only inner's log is checked; the outer spy gets its
            // first entry here.
            SendMessageA(button, BM_CLICK, 0, 0);
            EXPECT_TRUE(ExpectSequence(inner.Log(), {{BM_CLICK}}, "the second spy"));
        }
        // inner has removed its subclass, so only the outer spy records, reaching two entries.
        SendMessageA(button, BM_CLICK, 0, 0);
        EXPECT_TRUE(ExpectSequence(spy.Log(), {{BM_CLICK}, {BM_CLICK}}, "the button"));
    }
    SendMessageA(button, BM_CLICK, 0, 0);
    // Checked without pumping: each of the three BM_CLICK sends, with or without spies, is
    // expected to have put one BN_CLICKED in the parent's log by the time it returns.
    EXPECT_TRUE(ExpectSequence(parent.Log(),
                               {seq::Command(BN_CLICKED, 5, button), seq::Command(BN_CLICKED, 5, button),
                                seq::Command(BN_CLICKED, 5, button)},
                               "the parent"));

    // Posted application messages are recorded once they are dispatched.
    parent.Log().Clear();
    PostMessageA(parent.Get(), WM_APP + 1, 2, 3);
    // A posted message waits in the queue until PumpUntil dispatches it.
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return parent.Log().Size() == 1; }));
    // Flags combine with |, so both wparam 2 and lparam 3 are compared.
    EXPECT_TRUE(ExpectSequence(parent.Log(), {{WM_APP + 1, seq::wparam | seq::lparam, 2, 3}}, "posted"));
}

TEST(Pump, UntilSaysWhetherTheConditionHeld)
{
    RecordingWindow window;
    // WM_USER lies in the recorded range, so dispatch makes it show up in the log.
    PostMessageA(window.Get(), WM_USER, 0, 0);
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return window.Log().Contains({WM_USER}); })) << "held once dispatched";
    // A condition that never holds returns false once the 20 ms pass.
    EXPECT_FALSE(PumpUntil(20ms, [] { return false; }));
}

} // namespace
