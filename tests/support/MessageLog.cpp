/*
 * Records window messages and test events as entries, decoding notification data while it is still
 * valid, and compares a log with an expected sequence. Name tables turn message and notification
 * codes into text. FieldsOf picks what a description of a recorded entry shows, while expected
 * entries are shown through their own flags. Matches always compares message and tag, and compares
 * other fields only where the expected entry's flags ask; both Count and ExpectSequence use it.
 * ExpectSequence fills a table of least alignment costs from the back, succeeds when the cost is
 * zero, and otherwise walks that table from the front to print both sequences aligned.
 */
#include "tests/support/MessageLog.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <utility>

namespace {

// KEL_NAME pairs each constant with its own spelling, so a table entry cannot name the wrong
// value.
struct Name {
    UINT value;
    const char* name;
};

#define KEL_NAME(x) {x, #x}
constexpr Name kMessageNames[] = {
    KEL_NAME(WM_NULL), KEL_NAME(WM_CREATE), KEL_NAME(WM_DESTROY), KEL_NAME(WM_MOVE), KEL_NAME(WM_SIZE),
    KEL_NAME(WM_ACTIVATE), KEL_NAME(WM_SETFOCUS), KEL_NAME(WM_KILLFOCUS), KEL_NAME(WM_ENABLE),
    KEL_NAME(WM_SETREDRAW), KEL_NAME(WM_SETTEXT), KEL_NAME(WM_GETTEXT), KEL_NAME(WM_GETTEXTLENGTH),
    KEL_NAME(WM_PAINT), KEL_NAME(WM_CLOSE), KEL_NAME(WM_QUIT), KEL_NAME(WM_ERASEBKGND), KEL_NAME(WM_SHOWWINDOW),
    KEL_NAME(WM_ACTIVATEAPP), KEL_NAME(WM_CANCELMODE), KEL_NAME(WM_SETCURSOR), KEL_NAME(WM_MOUSEACTIVATE),
    KEL_NAME(WM_GETMINMAXINFO), KEL_NAME(WM_DRAWITEM), KEL_NAME(WM_MEASUREITEM), KEL_NAME(WM_SETFONT),
    KEL_NAME(WM_GETFONT), KEL_NAME(WM_WINDOWPOSCHANGING), KEL_NAME(WM_WINDOWPOSCHANGED), KEL_NAME(WM_NOTIFY),
    KEL_NAME(WM_CONTEXTMENU), KEL_NAME(WM_STYLECHANGING), KEL_NAME(WM_STYLECHANGED), KEL_NAME(WM_GETICON),
    KEL_NAME(WM_SETICON), KEL_NAME(WM_NCCREATE), KEL_NAME(WM_NCDESTROY), KEL_NAME(WM_NCCALCSIZE),
    KEL_NAME(WM_NCHITTEST), KEL_NAME(WM_NCPAINT), KEL_NAME(WM_NCACTIVATE), KEL_NAME(WM_GETDLGCODE),
    KEL_NAME(WM_NCMOUSEMOVE), KEL_NAME(WM_NCLBUTTONDOWN), KEL_NAME(WM_NCLBUTTONUP), KEL_NAME(WM_KEYDOWN),
    KEL_NAME(WM_KEYUP), KEL_NAME(WM_CHAR), KEL_NAME(WM_SYSKEYDOWN), KEL_NAME(WM_SYSKEYUP), KEL_NAME(WM_SYSCHAR),
    KEL_NAME(WM_INITDIALOG), KEL_NAME(WM_COMMAND), KEL_NAME(WM_SYSCOMMAND), KEL_NAME(WM_TIMER),
    KEL_NAME(WM_HSCROLL), KEL_NAME(WM_VSCROLL), KEL_NAME(WM_INITMENU), KEL_NAME(WM_INITMENUPOPUP),
    KEL_NAME(WM_MENUSELECT), KEL_NAME(WM_MENUCHAR), KEL_NAME(WM_ENTERIDLE), KEL_NAME(WM_CTLCOLORMSGBOX),
    KEL_NAME(WM_CTLCOLOREDIT), KEL_NAME(WM_CTLCOLORLISTBOX), KEL_NAME(WM_CTLCOLORBTN), KEL_NAME(WM_CTLCOLORDLG),
    KEL_NAME(WM_CTLCOLORSCROLLBAR), KEL_NAME(WM_CTLCOLORSTATIC), KEL_NAME(WM_MOUSEMOVE), KEL_NAME(WM_LBUTTONDOWN),
    KEL_NAME(WM_LBUTTONUP), KEL_NAME(WM_LBUTTONDBLCLK), KEL_NAME(WM_RBUTTONDOWN), KEL_NAME(WM_RBUTTONUP),
    KEL_NAME(WM_RBUTTONDBLCLK), KEL_NAME(WM_MBUTTONDOWN), KEL_NAME(WM_MBUTTONUP), KEL_NAME(WM_MOUSEWHEEL),
    KEL_NAME(WM_PARENTNOTIFY), KEL_NAME(WM_ENTERMENULOOP), KEL_NAME(WM_EXITMENULOOP), KEL_NAME(WM_CAPTURECHANGED),
    KEL_NAME(WM_MOUSEHOVER), KEL_NAME(WM_MOUSELEAVE), KEL_NAME(WM_PRINTCLIENT), KEL_NAME(BM_GETCHECK),
    KEL_NAME(BM_SETCHECK), KEL_NAME(BM_GETSTATE), KEL_NAME(BM_SETSTATE), KEL_NAME(BM_CLICK),
};

constexpr Name kNotifyNames[] = {
    KEL_NAME(NM_CLICK), KEL_NAME(NM_DBLCLK), KEL_NAME(NM_RETURN), KEL_NAME(NM_RCLICK), KEL_NAME(NM_RDBLCLK),
    KEL_NAME(NM_SETFOCUS), KEL_NAME(NM_KILLFOCUS), KEL_NAME(NM_CUSTOMDRAW), KEL_NAME(NM_HOVER),
    KEL_NAME(NM_RELEASEDCAPTURE), KEL_NAME(NM_KEYDOWN), KEL_NAME(NM_CHAR),
};
#undef KEL_NAME

// Twenty-four bytes hold "0x", up to sixteen hex digits and the terminator; 0x1A2B prints as
// "0x1A2B" in upper case.
std::string Hex(UINT_PTR value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(value));
    return text;
}

template <size_t N>
std::string NameOf(const Name (&names)[N], UINT value)
{
    // The search is linear and the first match wins; any value missing from the table falls back
    // to hex.
    const auto found =
        std::find_if(std::begin(names), std::end(names), [&](const Name& n) { return n.value == value; });
    return found != std::end(names) ? found->name : Hex(value);
}

std::string MessageName(UINT message)
{
    // These ranges are tested before the table, so WM_USER + 5 shows as "WM_USER+5" rather than
    // hex. Registered messages from 0xC000 up fall through to the table and then to hex.
    if (message >= WM_APP && message < 0xC000) return "WM_APP+" + std::to_string(message - WM_APP);
    if (message >= WM_USER && message < WM_APP) return "WM_USER+" + std::to_string(message - WM_USER);
    return NameOf(kMessageNames, message);
}

bool IsCtlColor(UINT message)
{
    // This relies on the WM_CTLCOLOR* messages being contiguous, from WM_CTLCOLORMSGBOX through
    // WM_CTLCOLORSTATIC.
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

// The fields that say something about a recorded entry of this kind.
unsigned FieldsOf(const MessageEntry& entry)
{
    // An event shows only its tag, plus its id when the id is nonzero.
    if (!entry.tag.empty()) return entry.id ? seq::id : 0;
    switch (entry.message) {
    case WM_NOTIFY:
    case WM_COMMAND:
        return seq::code | seq::id | seq::hwnd;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
        return seq::id;
    default:
        return IsCtlColor(entry.message) ? seq::hwnd : seq::wparam | seq::lparam;
    }
}

std::string DescribeFields(const MessageEntry& entry, unsigned fields)
{
    std::ostringstream out;
    if (entry.tag.empty()) out << MessageName(entry.message);
    else out << '"' << entry.tag << '"';
    if (fields & seq::code)
        out << " code=" << (entry.message == WM_NOTIFY ? NameOf(kNotifyNames, entry.code) : Hex(entry.code));
    if (fields & seq::id) out << " id=" << entry.id;
    if (fields & seq::wparam) out << " wparam=" << Hex(entry.wparam);
    if (fields & seq::lparam) out << " lparam=" << Hex(static_cast<UINT_PTR>(entry.lparam));
    if (fields & seq::hwnd) out << " hwnd=" << Hex(reinterpret_cast<UINT_PTR>(entry.hwnd));
    return out.str();
}

bool Matches(const MessageEntry& expected, const MessageEntry& recorded)
{
    // The flags come from the expected entry only, and the optional bit plays no part here. A
    // recorded entry has flags 0, so using it as the expected entry compares only message and tag.
    const unsigned f = expected.flags;
    return expected.message == recorded.message && expected.tag == recorded.tag &&
           (!(f & seq::wparam) || expected.wparam == recorded.wparam) &&
           (!(f & seq::lparam) || expected.lparam == recorded.lparam) &&
           (!(f & seq::code) || expected.code == recorded.code) &&
           (!(f & seq::id) || expected.id == recorded.id) &&
           (!(f & seq::hwnd) || expected.hwnd == recorded.hwnd);
}

} // namespace

namespace seq {

MessageEntry Notify(UINT notifyCode, UINT_PTR controlId, HWND from)
{
    // The sender is compared only when from is given; a null from accepts any sender.
    MessageEntry entry(WM_NOTIFY, seq::code | seq::id | (from ? seq::hwnd : 0));
    entry.code = notifyCode;
    entry.id = controlId;
    entry.hwnd = from;
    return entry;
}

MessageEntry Command(UINT notifyCode, UINT controlId, HWND from)
{
    // WM_COMMAND is built the same way as WM_NOTIFY; its control id is widened to UINT_PTR.
    MessageEntry entry = Notify(notifyCode, controlId, from);
    entry.message = WM_COMMAND;
    return entry;
}

MessageEntry Event(std::string tag)
{
    // With flags 0, this entry matches every event with this tag, whatever its id.
    MessageEntry entry;
    entry.tag = std::move(tag);
    return entry;
}

MessageEntry Event(std::string tag, UINT_PTR eventId)
{
    MessageEntry entry(0, seq::id);
    entry.id = eventId;
    entry.tag = std::move(tag);
    return entry;
}

MessageEntry Optional(MessageEntry entry)
{
    entry.flags |= seq::optional;
    return entry;
}

} // namespace seq

void MessageLog::Add(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Recorded entries keep flags 0; the fields decoded below are filled so that expected entries
    // can compare them.
    MessageEntry entry(message, 0, wparam, lparam);
    entry.hwnd = hwnd;
    // A null lparam is skipped, and the NMHDR is read now because its pointer is only valid while
    // the message is delivered.
    if (message == WM_NOTIFY && lparam) {
        const auto* header = reinterpret_cast<const NMHDR*>(lparam);
        entry.code = header->code;
        entry.id = header->idFrom;
        entry.hwnd = header->hwndFrom;
    } else if (message == WM_COMMAND) {
        // WM_COMMAND packs the code in the high word and the id in the low word: a wparam of
        // 0x00010007 gives code 1 and id 7, and lparam holds the control's handle.
        entry.code = HIWORD(wparam);
        entry.id = LOWORD(wparam);
        entry.hwnd = reinterpret_cast<HWND>(lparam);
    } else if (IsCtlColor(message)) {
        entry.hwnd = reinterpret_cast<HWND>(lparam);
    } else if (message == WM_MEASUREITEM && lparam) {
        entry.id = reinterpret_cast<const MEASUREITEMSTRUCT*>(lparam)->itemID;
    } else if (message == WM_DRAWITEM && lparam) {
        entry.id = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam)->itemID;
    }
    entries_.push_back(std::move(entry));
}

void MessageLog::AddEvent(std::string tag, UINT_PTR id)
{
    MessageEntry entry = seq::Event(std::move(tag));
    entry.id = id;
    entries_.push_back(std::move(entry));
}

size_t MessageLog::Count(const MessageEntry& expected) const
{
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const MessageEntry& e) { return Matches(expected, e); }));
}

std::string Describe(const MessageEntry& recorded)
{
    return DescribeFields(recorded, FieldsOf(recorded));
}

testing::AssertionResult ExpectSequence(const MessageLog& recorded, const std::vector<MessageEntry>& expected,
                                        const std::string& context)
{
    const std::vector<MessageEntry>& got = recorded.Entries();
    const size_t n = expected.size();
    const size_t m = got.size();
    // Least cost of aligning expected[i..] with got[j..], where every required
    // entry left unmatched and every recorded entry left over costs one.
    const auto skipCost = [&](size_t i) { return expected[i].flags & seq::optional ? 0u : 1u; };
    // The table has (n+1) by (m+1) cells, and each cell counts the edits still needed from that
    // point.
    std::vector<std::vector<unsigned>> cost(n + 1, std::vector<unsigned>(m + 1, 0));
    // With no expected entries left, every remaining recorded entry is an extra: cost[n][j] is m -
    // j.
    for (size_t j = m; j-- > 0;) cost[n][j] = cost[n][j + 1] + 1;
    for (size_t i = n; i-- > 0;) {
        // With no recorded entries left, only the required expected entries add to the cost.
        cost[i][m] = cost[i + 1][m] + skipCost(i);
        for (size_t j = m; j-- > 0;) {
            // At each cell the code either skips the expected entry, skips the recorded one at a
            // cost of 1, or takes a free match. For example, with expected {A, optional B} and
            // recorded {A}, skipping B gives cost[1][1] = 0 and matching A gives cost[0][0] = 0.
            unsigned best = std::min(cost[i + 1][j] + skipCost(i), cost[i][j + 1] + 1);
            if (Matches(expected[i], got[j])) best = std::min(best, cost[i + 1][j + 1]);
            cost[i][j] = best;
        }
    }
    // A zero cost means every recorded entry was matched and only optional entries went unmatched.
    if (cost[0][0] == 0) return testing::AssertionSuccess();

    testing::AssertionResult failure = testing::AssertionFailure();
    failure << context << ": the recorded sequence differs from the expected one"
            << " (- expected, not recorded; + recorded, not expected; ? optional, not recorded)\n";
    size_t i = 0;
    size_t j = 0;
    while (i < n || j < m) {
        // A match is printed only when it lies on a least-cost path, so the printed alignment
        // costs exactly cost[0][0]. Matches are preferred first, then skips of expected entries,
        // then extras.
        if (i < n && j < m && Matches(expected[i], got[j]) && cost[i][j] == cost[i + 1][j + 1]) {
            failure << "    " << Describe(got[j]) << "\n";
            ++i;
            ++j;
        } else if (i < n && (j == m || cost[i][j] == cost[i + 1][j] + skipCost(i))) {
            // An expected entry is described through its own flags, so only the fields it compares
            // are shown.
            failure << "  " << (skipCost(i) ? '-' : '?') << ' ' << DescribeFields(expected[i], expected[i].flags)
                    << "\n";
            ++i;
        } else {
            // This branch is reached only with j < m, because the loop runs while i < n or j < m
            // and the earlier branches handle every case where j == m.
            failure << "  + " << Describe(got[j]) << "\n";
            ++j;
        }
    }
    return failure;
}
