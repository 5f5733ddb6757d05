#include "services/SocketHttpTransport.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {


bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    return text.size() >= length && _strnicmp(text.c_str(), prefix, length) == 0;
}

// The first run of digits at or after from; -1 when there is none.
long long FirstNumber(const std::string& text, size_t from)
{
    const size_t digit = text.find_first_of("0123456789", from);
    if (digit == std::string::npos) return -1;
    return std::strtoll(text.c_str() + digit, nullptr, 10);
}

timeval ToTimeval(DWORD milliseconds)
{
    timeval tv;
    tv.tv_sec = static_cast<long>(milliseconds / 1000);
    tv.tv_usec = static_cast<long>(milliseconds % 1000) * 1000;
    return tv;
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
    if (!wsaStarted_ || url.host.empty() || url.port <= 0 || url.port > 65535) return false;
    {
        CKelLockGuard guard(lock_);
        aborted_ = false;
    }
    bufferStart_ = bufferEnd_ = 0;
    lengthKnown_ = false;
    remaining_ = 0;
    ended_ = false;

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
    sockaddr_in local{};
    local.sin_family = AF_INET;
    if (bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) return false;

    const DWORD timeout = Timeout();
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);

    // Connect without blocking, waiting in short slices so that Close can stop it.
    u_long nonBlocking = 1;
    ioctlsocket(s, FIONBIO, &nonBlocking);
    if (connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
        WSAGetLastError() != WSAEWOULDBLOCK) {
        return false;
    }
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
        if (ready > 0) break;
        if (waited >= timeout) return false;
    }
    u_long blocking = 0;
    return ioctlsocket(s, FIONBIO, &blocking) == 0;
}

bool SocketHttpTransport::SendAll(const std::string& text)
{
    SOCKET s;
    {
        CKelLockGuard guard(lock_);
        if (aborted_ || socket_ == INVALID_SOCKET) return false;
        s = socket_;
    }
    size_t sent = 0;
    while (sent < text.size()) {
        const int n = send(s, text.data() + sent, static_cast<int>(text.size() - sent), 0);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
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
    int got = kNothingYet;
    bool ready = true;
    if (onlyIfReady) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(s, &readable);
        timeval now = ToTimeval(0);
        ready = select(0, &readable, nullptr, nullptr, &now) > 0;
    }
    if (ready) got = recv(s, buffer, size, 0);

    CKelLockGuard guard(lock_);
    busy_ = false;
    if (aborted_) {
        CloseSocket();
        return -1;
    }
    return got;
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
    if (ReadLine(line) != Line::kOk) return false;
    const size_t space = line.find(' ');
    if (space == std::string::npos) return false;
    const int status = std::atoi(line.c_str() + space + 1);
    if (status != 200 && status != 206) return false;

    long long start = 0;
    for (int count = 0;; ++count) {
        if (count > kMaxHeaderLines || ReadLine(line) != Line::kOk) return false;
        if (line.empty()) break;
        if (StartsWithNoCase(line, "Content-Length")) {
            const long long length = FirstNumber(line, std::strlen("Content-Length"));
            if (length >= 0) {
                lengthKnown_ = true;
                remaining_ = length;
            }
        } else if (StartsWithNoCase(line, "Content-Range: bytes ")) {
            start = std::max(0LL, FirstNumber(line, std::strlen("Content-Range: bytes ")));
        }
    }
    if (status == 200) start = 0;
    if (rangeStart) {
        *rangeStart = static_cast<int>(start);
    } else if (status == 206) {
        return false;
    }
    return true;
}

int SocketHttpTransport::Read(void* buffer, int size)
{
    if (!buffer || size <= 0) return -1;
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
    if (!busy_) CloseSocket();
}

void SocketHttpTransport::CloseSocket()
{
    CKelLockGuard guard(lock_);
    if (socket_ != INVALID_SOCKET) {
        closesocket(socket_);
        socket_ = INVALID_SOCKET;
    }
}
