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
//
// Requests ask for keep-alive. After a transfer that ended cleanly (a body
// framed by its length or chunks, read to its end with nothing after it, from
// a server that keeps the connection) EndTransfer leaves the connection open,
// and the next GET to the same host and port goes over it: under Wine each
// new connection costs several round trips to the server process. Should the
// server have closed the kept connection, the request is sent once more on a
// new one, but only when not a byte of an answer had come.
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
    // Keeps the connection for the next request when it may be used again.
    void EndTransfer() override;
    int Read(void* buffer, int size) override;

    // The request text exactly as it is sent.
    static std::string BuildRequest(const HttpUrl& url, const char* body, int bodyLength, int rangeStart);

private:
    enum class Line { kOk, kEnd, kFailed };

    bool Connect(const HttpUrl& url);
    // The transfer state of a new request on the current connection.
    void ResetTransfer();
    // Whether the kept connection can carry a request to url: same host and
    // port, and nothing has arrived on it since (neither a close nor stray bytes).
    bool IdleConnectionServes(const HttpUrl& url);
    bool SendAll(const std::string& text);
    bool ReadHead(int* rangeStart);
    Line ReadLine(std::string& line);
    // Bytes received, 0 when the server closed, -1 on error or after Close;
    // kNothingYet when onlyIfReady and no data has arrived.
    static constexpr int kNothingYet = -2;
    int Receive(char* buffer, int size, bool onlyIfReady);
    int Fill(bool onlyIfReady);
    bool NothingAfterBody();
    // Read for a chunked body: decoded bytes, 0 after the last chunk.
    int ReadChunked(char* buffer, int size);
    void CloseSocket();
    // Sets dropped_ when a socket error says the server closed or reset the connection.
    void NoteDropped(int error);

    CKelCriticalSection lock_;
    SOCKET socket_ = INVALID_SOCKET;
    bool busy_ = false;     // a worker is blocked on the socket
    bool aborted_ = false;  // Close was called during the transfer
    bool wsaStarted_ = false;
    // Where socket_ leads, and whether it waits between transfers for the next.
    std::string host_;
    int port_ = 0;
    bool idle_ = false;
    // The receive timeout the socket has now: set again only when a wait must
    // be shorter (each setting is a call into the system).
    DWORD receiveTimeout_ = 0;

    // Larger than a body piece: under Wine every recv is a round trip to the
    // server process, so fewer and larger reads carry the body faster.
    static constexpr int kReceiveSize = 64 * 1024;
    static constexpr size_t kUnblockedSendSize = 4096;
    std::vector<char> buffer_ = std::vector<char>(kReceiveSize);
    int bufferStart_ = 0;
    int bufferEnd_ = 0;
    bool lengthKnown_ = false;
    long long remaining_ = 0;
    bool ended_ = false;
    // The answer lets the connection carry another request once its body is read.
    bool persistent_ = false;
    // Of the current attempt: a byte of the answer came; the server closed or
    // reset the connection.
    bool answered_ = false;
    bool dropped_ = false;
    // Set for a chunked body: its decoder and what it decoded but Read has not
    // handed out yet.
    std::unique_ptr<HttpChunkedDecoder> chunked_;
    std::string decoded_;
    size_t decodedStart_ = 0;
};
