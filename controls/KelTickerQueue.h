#pragma once
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// One message of a ticker. The callback is called with the text and the data
// when the message is clicked.
struct TICKERMESSAGENODE {
    using Callback = std::function<void(const std::string& text, DWORD_PTR data)>;

    std::string text;
    DWORD added = 0;           // clock time of adding or of the latest refresh
    DWORD timeout = INFINITE;  // ms after adding; INFINITE (-1) never expires
    DWORD_PTR data = 0;
    Callback callback;
    COLORREF colour = CLR_INVALID;  // CLR_INVALID: the ticker's text colour
};

// A ticker's messages in showing order and the one showing now. It takes no
// lock: the ticker holds its own around every call.
class CKelTickerQueue {
public:
    using Clock = DWORD(WINAPI*)();

    explicit CKelTickerQueue(Clock clock = &GetTickCount) : clock_(clock ? clock : &GetTickCount) {}

    // A text already queued is refreshed (time added, callback, data,
    // time-out) instead of queued twice; its index either way.
    int Add(std::string text, TICKERMESSAGENODE::Callback callback, DWORD_PTR data, DWORD timeout,
            COLORREF colour = CLR_INVALID);
    // The removed message, none for an index out of range. A removal at or
    // before the current index moves it back by one, so the message showing
    // stays current (and a removed current one hands over to its successor).
    std::optional<TICKERMESSAGENODE> Remove(int index);
    // Every message, in showing order; the queue is left empty.
    std::vector<TICKERMESSAGENODE> TakeAll();
    // Ends the current message's turn: it leaves when timed out, and the next
    // one (wrapping to the first) becomes current. The message that left.
    std::optional<TICKERMESSAGENODE> Advance();

    // The current index, brought into the queue first; -1 when empty.
    int Current();
    // The message after the current one (wrapping), -1 when there is no other.
    int Next();
    bool IsTimedOut(int index) const;

    bool Empty() const { return nodes_.empty(); }
    int Size() const { return static_cast<int>(nodes_.size()); }
    const TICKERMESSAGENODE& At(int index) const { return nodes_[static_cast<size_t>(index)]; }
    DWORD Now() const { return clock_(); }
    // Changes with every addition, refresh and removal.
    unsigned Revision() const { return revision_; }

private:
    Clock clock_;
    std::vector<TICKERMESSAGENODE> nodes_;
    int current_ = -1;
    unsigned revision_ = 0;
};
