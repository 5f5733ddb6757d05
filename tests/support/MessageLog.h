#pragma once
// What a test saw, in order: window messages, notifications reaching a parent,
// and events of its own (script calls, callbacks, destructions), compared with
// an expected sequence written as data:
//
//     EXPECT_TRUE(ExpectSequence(parent.Log(), {
//         {WM_SETFOCUS, seq::wparam, 0},
//         seq::Notify(NM_CLICK, 7),
//         seq::Event("probe:t"),
//     }, "a click"));
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// One recorded message or event, or one expected entry. In an expected entry
// the message and the tag always compare; the flags name the other fields
// that must too (seq::wparam, seq::code...).
struct MessageEntry {
    // {WM_SETFOCUS, seq::wparam, 0}: the message and what of it to compare.
    MessageEntry(UINT message = 0, unsigned flags = 0, WPARAM wparam = 0, LPARAM lparam = 0)
        : message(message), flags(flags), wparam(wparam), lparam(lparam)
    {
    }

    UINT message;
    unsigned flags;
    WPARAM wparam;
    LPARAM lparam;
    // Decoded when recorded: the notification code and control id of WM_NOTIFY
    // and WM_COMMAND, the item id of WM_MEASUREITEM and WM_DRAWITEM.
    UINT code = 0;
    UINT_PTR id = 0;
    // The control that sent WM_NOTIFY, WM_COMMAND or WM_CTLCOLOR*; for any
    // other message the window it reached.
    HWND hwnd = nullptr;
    // Names an event that is no window message (message 0).
    std::string tag;
};

namespace seq {
// The fields an expected entry compares besides message and tag.
inline constexpr unsigned wparam = 1u << 0;
inline constexpr unsigned lparam = 1u << 1;
inline constexpr unsigned code = 1u << 2;
inline constexpr unsigned id = 1u << 3;
inline constexpr unsigned hwnd = 1u << 4;
// The entry may be missing from what was recorded.
inline constexpr unsigned optional = 1u << 5;

// WM_NOTIFY / WM_COMMAND with their code and control id, and the sending
// control when from is given.
MessageEntry Notify(UINT notifyCode, UINT_PTR controlId, HWND from = nullptr);
MessageEntry Command(UINT notifyCode, UINT controlId, HWND from = nullptr);
// An event by its tag, and by its id when one is given.
MessageEntry Event(std::string tag);
MessageEntry Event(std::string tag, UINT_PTR eventId);
// The entry, allowed to be missing.
MessageEntry Optional(MessageEntry entry);
} // namespace seq

// The recorder: entries in the order they happened, from one thread.
class MessageLog {
public:
    // A message that reached hwnd; WM_NOTIFY, WM_COMMAND, WM_CTLCOLOR*,
    // WM_MEASUREITEM and WM_DRAWITEM are decoded while their data is valid.
    void Add(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    void AddEvent(std::string tag, UINT_PTR id = 0);
    void Clear() { entries_.clear(); }

    const std::vector<MessageEntry>& Entries() const { return entries_; }
    size_t Size() const { return entries_.size(); }
    // How many entries match expected, compared as ExpectSequence compares.
    size_t Count(const MessageEntry& expected) const;
    bool Contains(const MessageEntry& expected) const { return Count(expected) > 0; }

private:
    std::vector<MessageEntry> entries_;
};

// Succeeds when recorded holds exactly the expected entries in order (optional
// ones may be missing); else the failure shows both sequences aligned, with
// the entries that were expected and missing ("-") and those recorded and not
// expected ("+").
testing::AssertionResult ExpectSequence(const MessageLog& recorded, const std::vector<MessageEntry>& expected,
                                        const std::string& context);

// A recorded entry as the failures show it, e.g. "WM_NOTIFY code=NM_CLICK
// id=7 hwnd=0x1A2B": names for common WM_ messages and notification codes,
// hex otherwise.
std::string Describe(const MessageEntry& recorded);
