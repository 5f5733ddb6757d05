#pragma once
// Windows that record what reaches them into a MessageLog.
#include "tests/support/MessageLog.h"

#include <windows.h>

#include <functional>

struct RecordingWindowOptions {
    // Visible; a top-level window is also topmost and in the foreground, so
    // real input and screen reads reach it.
    bool shown = false;
    // A shown top-level window without the foreground: it appears over the
    // others as a tip does, leaving activation and capture alone.
    bool inactive = false;
    POINT at{0, 0};
    SIZE size{100, 100};
    // A child of this window instead of a top-level popup.
    HWND parent = nullptr;
};

// A parent for controls under test, or a target for posted messages. It
// records WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR* and the application's own
// messages (WM_USER up to the registered ones) and leaves everything to
// DefWindowProc.
class RecordingWindow {
public:
    explicit RecordingWindow(const RecordingWindowOptions& options = {});
    ~RecordingWindow();
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    HWND Get() const { return hwnd_; }
    MessageLog& Log() { return log_; }
    const MessageLog& Log() const { return log_; }

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

    MessageLog log_;
    HWND hwnd_ = nullptr;
};

// Records the messages that reach an existing window, before its own
// procedure sees them, for as long as the spy lives (the window must outlive
// it). record picks the messages worth keeping; by default all are.
class MessageSpy {
public:
    explicit MessageSpy(HWND hwnd, std::function<bool(UINT)> record = nullptr);
    ~MessageSpy();
    MessageSpy(const MessageSpy&) = delete;
    MessageSpy& operator=(const MessageSpy&) = delete;

    MessageLog& Log() { return log_; }
    const MessageLog& Log() const { return log_; }

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                      DWORD_PTR self);

    HWND hwnd_;
    std::function<bool(UINT)> record_;
    MessageLog log_;
};
