#pragma once
#include <windows.h>

#include <string>

// Where a URL points: host, port and path.
struct HttpUrl {
    std::string host;
    int port = 80;
    std::string path = "/";
};

// Splits "http://host[:port][/path]"; the scheme is optional and compared
// without regard to case, and at most 4096 characters of the URL are read.
HttpUrl ParseHttpUrl(const char* url);

// One HTTP request and its response body. Close may be called from another
// thread while a worker is inside Request or Read: the transfer then fails.
class HttpTransport {
public:
    static constexpr DWORD kDefaultTimeoutMs = 30000;
    static constexpr int kPieceSize = 4096;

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

    // Copies the body to path through a temporary file beside it: path is only
    // ever written by renaming a complete body, and a failed body leaves nothing.
    BOOL SaveBody(const char* path);

protected:
    virtual void PrepareTarget(const char*) {}

private:
    DWORD timeoutMs_ = kDefaultTimeoutMs;
};
