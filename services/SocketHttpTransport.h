#pragma once
#include "action/KelLock.h"
#include "services/HttpTransport.h"

#include <winsock2.h>

#include <memory>
#include <string>
#include <vector>

class HttpChunkedDecoder;

// A minimal HTTP/1.0 client on one TCP socket. The response head is bounded
// (line length, line count) and every wait is bounded by the timeout, so a
// misbehaving server fails the request instead of holding the worker.
class SocketHttpTransport : public HttpTransport {
public:
    static constexpr size_t kMaxLineLength = 8192;
    static constexpr int kMaxHeaderLines = 100;

    SocketHttpTransport();
    ~SocketHttpTransport() override;

    BOOL IsOpen() override;
    BOOL Request(const char* url, const char* body = nullptr, int bodyLength = 0,
                 int* rangeStart = nullptr) override;
    void Close() override;
    void EndTransfer() override { CloseSocket(); }
    int Read(void* buffer, int size) override;

    // The request text exactly as it is sent.
    static std::string BuildRequest(const HttpUrl& url, const char* body, int bodyLength, int rangeStart);

private:
    enum class Line { kOk, kEnd, kFailed };

    bool Connect(const HttpUrl& url);
    bool WaitConnected(SOCKET s);
    bool SendAll(const std::string& text);
    bool ReadHead(int* rangeStart);
    Line ReadLine(std::string& line);
    // Bytes received, 0 when the server closed, -1 on error or after Close;
    // kNothingYet when onlyIfReady and no data has arrived.
    static constexpr int kNothingYet = -2;
    int Receive(char* buffer, int size, bool onlyIfReady);
    static int ReceiveReady(SOCKET s, char* buffer, int size);
    int ReceiveWaiting(SOCKET s, char* buffer, int size);
    int Fill(bool onlyIfReady);
    bool ServerClosedAfterBody();
    // Read for a chunked body: decoded bytes, 0 after the last chunk.
    int ReadChunked(char* buffer, int size);
    void CloseSocket();

    CKelCriticalSection lock_;
    SOCKET socket_ = INVALID_SOCKET;
    bool busy_ = false;     // a worker is blocked on the socket
    bool aborted_ = false;  // Close was called during the transfer
    bool wsaStarted_ = false;
    bool connecting_ = false;  // connect has not finished yet
    // Signalled when an overlapped receive ends; made once, reset by each receive.
    struct EventCloser {
        void operator()(HANDLE event) const { CloseHandle(event); }
    };
    std::unique_ptr<void, EventCloser> received_{CreateEventA(nullptr, TRUE, FALSE, nullptr)};

    // Larger than a body piece: under Wine every recv is a round trip to the
    // server process, so fewer and larger reads carry the body faster.
    static constexpr int kReceiveSize = 64 * 1024;
    std::vector<char> buffer_ = std::vector<char>(kReceiveSize);
    int bufferStart_ = 0;
    int bufferEnd_ = 0;
    bool lengthKnown_ = false;
    long long remaining_ = 0;
    bool ended_ = false;
    // Set for a chunked body: its decoder and what it decoded but Read has not
    // handed out yet.
    std::unique_ptr<HttpChunkedDecoder> chunked_;
    std::string decoded_;
    size_t decodedStart_ = 0;
};
