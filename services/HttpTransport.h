#pragma once
#include "services/HttpUrl.h"

#include <windows.h>

#include <string>
#include <vector>

// Bounds of one transfer, so that a server can neither hold a worker (a byte
// every few seconds keeps every single wait short) nor fill the disk (a body
// without Content-Length that never ends).
struct HttpLimits {
    DWORD deadlineMs = 120000;           // the whole transfer, head and body
    DWORD rateGraceMs = 10000;           // after this long the body must have come
    DWORD minBytesPerSecond = 256;       // at least this fast on average
    unsigned long long maxBodyBytes = 32ull << 20;
};

// One HTTP request and its response body. Close may be called from another
// thread while a worker is inside Request or Read: the transfer then fails.
class HttpTransport {
public:
    static constexpr DWORD kDefaultTimeoutMs = 30000;

    HttpTransport() = default;
    virtual ~HttpTransport() = default;
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    virtual BOOL IsOpen() = 0;
    // 1 when the server answered with a usable status and the body can be read.
    virtual BOOL Request(const char* url, const char* body = nullptr, int bodyLength = 0,
                         int* rangeStart = nullptr) = 0;
    virtual void Close() = 0;
    // Bytes read, 0 at the end of the body, -1 on error.
    virtual int Read(void* buffer, int size) = 0;
    virtual BOOL DownloadToFile(const char* url, const char* path);

    // Longest wait for the server (connecting, sending, receiving).
    void SetTimeout(DWORD milliseconds) { timeoutMs_ = milliseconds; }
    DWORD Timeout() const { return timeoutMs_; }
    void SetLimits(const HttpLimits& limits) { limits_ = limits; }
    const HttpLimits& Limits() const { return limits_; }

    // Copies the body to path through a temporary file beside it: path is only
    // ever written by renaming a complete body, and a failed body leaves nothing.
    BOOL SaveBody(const char* path);
    // Ends the transfer of the last Request but keeps what the next one can
    // use again (the library session); Close ends everything.
    virtual void EndTransfer() { Close(); }

protected:
    virtual void PrepareTarget(const char*) {}
    // Starts the deadline; each Request calls it first.
    void StartClock() { started_ = GetTickCount(); }
    // Milliseconds left of the deadline, 0 once it has passed.
    DWORD TimeLeft() const;
    // The longest single wait now: the timeout, cut to what the deadline leaves.
    DWORD WaitLimit() const;
    // Whether a body of this many bytes so far keeps to the limits.
    bool WithinLimits(unsigned long long bodyBytes) const;

private:
    // SaveBody's pieces: one write per piece, and a file of a few tens of
    // kilobytes is one piece. Made at the first save, kept for the next.
    static constexpr int kSavePieceSize = 64 * 1024;
    std::vector<char> savePiece_;
    DWORD timeoutMs_ = kDefaultTimeoutMs;
    HttpLimits limits_;
    DWORD started_ = GetTickCount();
};
