#pragma once
#include "action/KelLock.h"
#include "services/HttpTransport.h"

#include <wininet.h>

#include <string>

// HTTP through the system's Internet library. Its own lock guards the
// handles, so another thread may close the transport during a read.
class WinInetHttpTransport : public HttpTransport {
public:
    static constexpr char kAgent[] = "Kelvan";
    // Reload, do not write to the cache, keep the connection, no-cache pragma.
    static constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                           INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_PRAGMA_NOCACHE;
    // Certificates from untrusted authorities, revocation, wrong usage, names, dates.
    static constexpr DWORD kIgnoreCertificateFlags = 0xF180;

    WinInetHttpTransport() = default;
    ~WinInetHttpTransport() override;

    BOOL IsOpen() override;
    BOOL Request(const char* url, const char* body = nullptr, int bodyLength = 0,
                 int* rangeStart = nullptr) override;
    void Close() override;
    // Closes the request only: the session and its connection to the server
    // serve the next request (the library reuses the connection when the
    // server keeps it open).
    void EndTransfer() override;
    int Read(void* buffer, int size) override;

protected:
    void PrepareTarget(const char* path) override;

private:
    BOOL Send(HINTERNET request, const char* body, int bodyLength);
    void SetTimeouts(HINTERNET handle) const;
    static bool HeadIsBounded(HINTERNET request);
    static bool BodyIsPlain(HINTERNET request);
    void CloseHandles();
    void CloseRequest();
    // Opens the session and the connection to host:port unless they are open
    // already; false (everything closed) on failure.
    bool OpenConnection(const HttpUrl& url);

    CKelCriticalSection lock_;
    HINTERNET internet_ = nullptr;
    HINTERNET connection_ = nullptr;
    HINTERNET request_ = nullptr;
    // Where connection_ leads.
    std::string host_;
    int port_ = 0;
    bool lengthKnown_ = false;
    unsigned long long remaining_ = 0;
};
