#pragma once
#include <windows.h>

#include <string>
#include <vector>

// The loopback server's base URL ("http://127.0.0.1:PORT"), read from the
// state file its fixture wrote; empty when the server is not running.
std::string ServerBase();
std::string ServerUrl(const std::string& path);

// How many requests reached path on the server so far.
int ServerHits(const std::string& path);

std::string ReadWholeFile(const std::string& path);
bool FileExistsAt(const std::string& path);

// The bytes the server sends for /file/NAME?size=N.
std::string ExpectedContent(const std::string& name, size_t size);

// A hidden window that records the messages posted to it.
class MessageSink {
public:
    struct Posted {
        UINT message;
        WPARAM wparam;
        LPARAM lparam;
    };

    MessageSink();
    ~MessageSink();
    MessageSink(const MessageSink&) = delete;
    MessageSink& operator=(const MessageSink&) = delete;

    HWND Handle() const { return hwnd_; }
    // Pumps messages until count have arrived or the wait (ms) is over.
    bool WaitFor(size_t count, DWORD waitMs = 20000);
    // Pumps whatever is queued now, waiting up to waitMs for more.
    void Drain(DWORD waitMs);
    const std::vector<Posted>& Received() const { return received_; }

private:
    static LRESULT CALLBACK Procedure(HWND, UINT, WPARAM, LPARAM);
    HWND hwnd_ = nullptr;
    std::vector<Posted> received_;
};
