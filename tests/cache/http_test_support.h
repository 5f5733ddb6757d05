#pragma once
#include "tests/support/Pump.h"
#include "tests/support/RecordingWindow.h"

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

// The loopback server's base URL ("http://127.0.0.1:PORT"), read from the
// state file its fixture wrote; empty when the server is not running.
std::string ServerBase();
std::string ServerUrl(const std::string& path);

// How many requests reached path on the server so far.
int ServerHits(const std::string& path);

// A key for the server's /held/KEY/... answers that no earlier run has used:
// one server serves a whole test run (and repeats of it), and a key once
// released stays released.
std::string HeldKey(const std::string& name);
// Lets the server answer the requests it holds under key.
bool ReleaseHeld(const std::string& key);

std::string ReadWholeFile(const std::string& path);
bool FileExistsAt(const std::string& path);

// The bytes the server sends for /file/NAME?size=N.
std::string ExpectedContent(const std::string& name, size_t size);

// A hidden recording window as the download tests wait on it: for the
// messages posted to it when a download is done.
class MessageSink {
public:
    HWND Handle() const { return window_.Get(); }
    // Pumps messages until count have arrived or the wait (ms) is over.
    bool WaitFor(size_t count, DWORD waitMs = 20000)
    {
        return PumpUntil(std::chrono::milliseconds(waitMs), [&] { return window_.Log().Size() >= count; });
    }
    // Pumps messages for waitMs, for checks that no more arrive.
    void Drain(DWORD waitMs) { PumpFor(std::chrono::milliseconds(waitMs)); }
    const std::vector<MessageEntry>& Received() const { return window_.Log().Entries(); }

private:
    RecordingWindow window_;
};
