#include "services/SocketHttpTransport.h"

#include "services/HttpResponse.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

timeval ToTimeval(DWORD milliseconds)
{
    timeval tv;
    tv.tv_sec = static_cast<long>(milliseconds / 1000);
    tv.tv_usec = static_cast<long>(milliseconds % 1000) * 1000;
    return tv;
}

// Whether s can take more bytes within milliseconds; an error counts as ready,
// so that the next send reports it.
bool WaitWritable(SOCKET s, DWORD milliseconds)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval limit = ToTimeval(milliseconds);
    return select(0, nullptr, &set, nullptr, &limit) != 0;
}

bool WouldBlock()
{
    return WSAGetLastError() == WSAEWOULDBLOCK;
}

} // namespace

SocketHttpTransport::SocketHttpTransport()
{
    WSADATA data;
    wsaStarted_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

SocketHttpTransport::~SocketHttpTransport()
{
    CloseSocket();
    if (wsaStarted_) WSACleanup();
}

BOOL SocketHttpTransport::IsOpen()
{
    CKelLockGuard guard(lock_);
    return socket_ != INVALID_SOCKET;
}

std::string SocketHttpTransport::BuildRequest(const HttpUrl& url, const char* body, int bodyLength, int rangeStart)
{
    const bool post = body && bodyLength > 0;
    std::string text = post ? "POST " : "GET ";
    text += url.path;
    text += " HTTP/1.0\r\nConnection: Close\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 5.0; KelVan)\r\nHost: ";
    text += url.host;
    if (post) {
        // The body ends at its first zero byte; the length says what is really sent.
        const size_t sent = strnlen(body, static_cast<size_t>(bodyLength));
        char header[64];
        std::snprintf(header, sizeof header, "\r\nContent-Type: text/plain\r\nContent-Length: %d", static_cast<int>(sent));
        text += header;
        text += "\r\n\r\n";
        text.append(body, sent);
        return text;
    }
    if (rangeStart > 0) {
        char header[48];
        std::snprintf(header, sizeof header, "\r\nRange: bytes=%d-", rangeStart);
        text += header;
    }
    text += "\r\n\r\n";
    return text;
}

BOOL SocketHttpTransport::Request(const char* url, const char* body, int bodyLength, int* rangeStart)
{
    CloseSocket();
    StartClock();
    if (!url) return FALSE;
    const HttpUrl parsed = ParseHttpUrl(url);
    int start = rangeStart ? std::max(*rangeStart, 0) : 0;
    if (!Connect(parsed) || !SendAll(BuildRequest(parsed, body, bodyLength, start)) || !ReadHead(rangeStart)) {
        CloseSocket();
        return FALSE;
    }
    return TRUE;
}

bool SocketHttpTransport::Connect(const HttpUrl& url)
{
    if (!wsaStarted_ || !received_ || url.host.empty() || url.port <= 0 || url.port > 65535) return false;
    {
        CKelLockGuard guard(lock_);
        aborted_ = false;
    }
    connecting_ = false;
    bufferStart_ = bufferEnd_ = 0;
    lengthKnown_ = false;
    remaining_ = 0;
    ended_ = false;
    chunked_.reset();
    decoded_.clear();
    decodedStart_ = 0;

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(url.port));
    address.sin_addr.s_addr = inet_addr(url.host.c_str());
    if (address.sin_addr.s_addr == INADDR_NONE) {
        const hostent* entry = gethostbyname(url.host.c_str());
        if (!entry || entry->h_addrtype != AF_INET || !entry->h_addr_list[0]) return false;
        std::memcpy(&address.sin_addr, entry->h_addr_list[0], sizeof address.sin_addr);
    }

    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return false;
    {
        CKelLockGuard guard(lock_);
        socket_ = s;
    }
    // Non-blocking, so that connect returns at once and the check for bytes
    // past the body takes only what is there; waits for data are overlapped
    // receives (below). Under Wine every socket call is a round trip to the
    // server process, and this way a transfer makes the fewest (no timeout
    // options, no switching back to blocking). Connecting binds the socket to
    // any local address and a free port, so nothing is asked that connect
    // does anyway.
    u_long nonBlocking = 1;
    if (ioctlsocket(s, FIONBIO, &nonBlocking) != 0) return false;
    if (connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
    // Still connecting: the first send waits for it (on loopback the
    // connection is made before connect returns, and no wait is needed).
    connecting_ = true;
    return WouldBlock();
}

// Waits in short slices so that Close can stop it: a connecting socket cannot
// be shut down.
bool SocketHttpTransport::WaitConnected(SOCKET s)
{
    connecting_ = false;
    const DWORD timeout = Timeout();
    constexpr DWORD kSliceMs = 50;
    for (DWORD waited = 0;; waited += kSliceMs) {
        {
            CKelLockGuard guard(lock_);
            if (aborted_) return false;
        }
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(s, &writable);
        FD_SET(s, &failed);
        timeval slice = ToTimeval(kSliceMs);
        const int ready = select(0, nullptr, &writable, &failed, &slice);
        if (ready < 0 || FD_ISSET(s, &failed)) return false;
        if (ready > 0) return true;
        if (waited >= timeout) return false;
    }
}

bool SocketHttpTransport::SendAll(const std::string& text)
{
    SOCKET s;
    {
        CKelLockGuard guard(lock_);
        if (aborted_ || socket_ == INVALID_SOCKET) return false;
        s = socket_;
    }
    // A request that fits the socket's send buffer is taken at once; only a
    // larger one waits for the server to read.
    size_t sent = 0;
    while (sent < text.size()) {
        const int n = send(s, text.data() + sent, static_cast<int>(text.size() - sent), 0);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            connecting_ = false;
            continue;
        }
        const int error = n == 0 ? 0 : WSAGetLastError();
        if (connecting_ && (error == WSAENOTCONN || error == WSAEWOULDBLOCK)) {
            if (!WaitConnected(s)) return false;
            continue;
        }
        const DWORD wait = WaitLimit();
        if (error != WSAEWOULDBLOCK || wait == 0 || !WaitWritable(s, wait)) return false;
    }
    return true;
}

int SocketHttpTransport::Receive(char* buffer, int size, bool onlyIfReady)
{
    SOCKET s;
    {
        CKelLockGuard guard(lock_);
        if (aborted_ || socket_ == INVALID_SOCKET) return -1;
        s = socket_;
        busy_ = true;
    }
    const int got = onlyIfReady ? ReceiveReady(s, buffer, size) : ReceiveWaiting(s, buffer, size);

    CKelLockGuard guard(lock_);
    busy_ = false;
    if (aborted_) {
        CloseSocket();
        return -1;
    }
    return got;
}

int SocketHttpTransport::ReceiveReady(SOCKET s, char* buffer, int size)
{
    const int got = recv(s, buffer, size, 0);
    return got < 0 && WouldBlock() ? kNothingYet : got;
}

// Bytes that are there already complete the receive at once; otherwise it
// waits in the system until bytes come, the transfer's deadline passes or
// Close cancels it. Under Wine that wait costs half the server round trips of
// a recv that would block, a select and a second recv.
int SocketHttpTransport::ReceiveWaiting(SOCKET s, char* buffer, int size)
{
    WSABUF piece{static_cast<u_long>(size), buffer};
    WSAOVERLAPPED overlapped{};
    overlapped.hEvent = received_.get();
    DWORD got = 0;
    DWORD flags = 0;
    if (WSARecv(s, &piece, 1, &got, &flags, &overlapped, nullptr) == 0) return static_cast<int>(got);
    if (WSAGetLastError() != WSA_IO_PENDING) return -1;
    if (WaitForSingleObject(overlapped.hEvent, WaitLimit()) != WAIT_OBJECT_0) CancelIo(reinterpret_cast<HANDLE>(s));
    // Also waits for a cancelled receive to end: until then it may still
    // write into buffer.
    return WSAGetOverlappedResult(s, &overlapped, &got, TRUE, &flags) ? static_cast<int>(got) : -1;
}

int SocketHttpTransport::Fill(bool onlyIfReady)
{
    bufferStart_ = 0;
    bufferEnd_ = 0;
    const int got = Receive(buffer_.data(), kReceiveSize, onlyIfReady);
    if (got > 0) bufferEnd_ = got;
    return got;
}

SocketHttpTransport::Line SocketHttpTransport::ReadLine(std::string& line)
{
    line.clear();
    for (;;) {
        if (bufferStart_ == bufferEnd_ && Fill(false) <= 0) return Line::kFailed;
        const char c = buffer_[bufferStart_++];
        if (c == '\n') return Line::kOk;
        if (c == '\r') continue;
        if (line.size() >= kMaxLineLength) return Line::kFailed;
        line += c;
    }
}

bool SocketHttpTransport::ReadHead(int* rangeStart)
{
    std::string line;
    HttpResponseHead head;
    if (ReadLine(line) != Line::kOk || !ParseHttpStatusLine(line, head)) return false;
    if (head.status != 200 && head.status != 206) return false;
    for (int count = 0;; ++count) {
        if (count > kMaxHeaderLines || ReadLine(line) != Line::kOk) return false;
        if (line.empty()) break;
        if (!ParseHttpHeaderLine(line, head)) return false;
    }
    // A coded body (gzip and the like) is not the file: nothing is saved.
    if (head.undecodable) return false;
    if (head.chunked) {
        chunked_ = std::make_unique<HttpChunkedDecoder>();
    } else if (head.lengthKnown) {
        if (static_cast<unsigned long long>(head.contentLength) > Limits().maxBodyBytes) return false;
        lengthKnown_ = true;
        remaining_ = head.contentLength;
    }
    const long long start = head.status == 200 ? 0 : std::min<long long>(head.rangeStart, 0x7FFFFFFF);
    if (rangeStart) {
        *rangeStart = static_cast<int>(start);
    } else if (head.status == 206) {
        return false;
    }
    return true;
}

int SocketHttpTransport::Read(void* buffer, int size)
{
    if (!buffer || size <= 0) return -1;
    if (chunked_) return ReadChunked(static_cast<char*>(buffer), size);
    if (ended_) return 0;
    if (lengthKnown_ && remaining_ == 0) {
        if (bufferStart_ != bufferEnd_ || !ServerClosedAfterBody()) return -1;
        ended_ = true;
        return 0;
    }
    if (bufferStart_ == bufferEnd_) {
        const int got = Fill(false);
        if (got < 0) return -1;
        if (got == 0) {
            // The server closed: the end of the body, unless it promised more.
            if (lengthKnown_) return -1;
            ended_ = true;
            return 0;
        }
    }
    int take = std::min(size, bufferEnd_ - bufferStart_);
    if (lengthKnown_) {
        if (static_cast<long long>(bufferEnd_ - bufferStart_) > remaining_) return -1;
        take = static_cast<int>(std::min<long long>(take, remaining_));
        remaining_ -= take;
    }
    std::memcpy(buffer, buffer_.data() + bufferStart_, static_cast<size_t>(take));
    bufferStart_ += take;
    return take;
}

int SocketHttpTransport::ReadChunked(char* buffer, int size)
{
    while (decodedStart_ == decoded_.size()) {
        decoded_.clear();
        decodedStart_ = 0;
        if (chunked_->Done()) return 0;
        if (bufferStart_ == bufferEnd_ && Fill(false) <= 0) return -1;  // closed before the last chunk
        const bool ok = chunked_->Feed(buffer_.data() + bufferStart_, static_cast<size_t>(bufferEnd_ - bufferStart_),
                                       decoded_);
        bufferStart_ = bufferEnd_;
        if (!ok) return -1;
    }
    const size_t take = std::min(static_cast<size_t>(size), decoded_.size() - decodedStart_);
    std::memcpy(buffer, decoded_.data() + decodedStart_, take);
    decodedStart_ += take;
    return static_cast<int>(take);
}

// Bytes that have already arrived beyond Content-Length mean the length was
// wrong. Nothing is awaited: the body the server announced is complete.
bool SocketHttpTransport::ServerClosedAfterBody()
{
    const int got = Fill(true);
    bufferStart_ = bufferEnd_ = 0;
    return got == 0 || got == kNothingYet;
}

void SocketHttpTransport::Close()
{
    CKelLockGuard guard(lock_);
    aborted_ = true;
    if (socket_ == INVALID_SOCKET) return;
    shutdown(socket_, SD_BOTH);
    if (busy_) {
        // A receive waiting in the system ends now, not at its deadline. One
        // the worker starts after this fails at once on the shut socket.
        CancelIoEx(reinterpret_cast<HANDLE>(socket_), nullptr);
    } else {
        CloseSocket();
    }
}

void SocketHttpTransport::CloseSocket()
{
    CKelLockGuard guard(lock_);
    if (socket_ != INVALID_SOCKET) {
        closesocket(socket_);
        socket_ = INVALID_SOCKET;
    }
}
