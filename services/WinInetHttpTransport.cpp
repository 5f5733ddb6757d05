/*
 * Fetches HTTP resources through WinInet for the HttpTransport interface. Request reuses or opens
 * the session and the connection for the URL's host and port, opens a GET or POST, sends it,
 * retrying once with certificate errors ignored, and keeps the response only if its status is 200,
 * its head stays within the socket transport's limits, its body carries no coding WinInet leaves
 * in place and any announced length is within the limit. Read then streams the body and holds it
 * to that length. lock_ guards the handles and counters, and the failures after the request is
 * opened close every handle.
 */
#include "services/WinInetHttpTransport.h"

#include "services/HttpResponse.h"
#include "services/SocketHttpTransport.h"

#include <cstdlib>
#include <string>
#include <utility>

// Pins kRequestFlags to a fixed value, so a change to its flag list in the header stops the build
// here.
static_assert(WinInetHttpTransport::kRequestFlags == 0x84400100);

WinInetHttpTransport::~WinInetHttpTransport()
{
    Close();
}

BOOL WinInetHttpTransport::IsOpen()
{
    // Under the lock because another thread may be closing the handles at the same moment.
    CKelLockGuard guard(lock_);
    return request_ != nullptr;
}

void WinInetHttpTransport::Close()
{
    CKelLockGuard guard(lock_);
    CloseHandles();
}

void WinInetHttpTransport::EndTransfer()
{
    CKelLockGuard guard(lock_);
    CloseRequest();
}

void WinInetHttpTransport::CloseHandles()
{
    // Closes the request, then the connection, then the session, children before their parents.
    for (HINTERNET* handle : {&request_, &connection_, &internet_}) {
        if (*handle) InternetCloseHandle(*handle);
        *handle = nullptr;
    }
    // Clearing host_ and port_ keeps OpenConnection from matching a connection that is gone.
    host_.clear();
    port_ = 0;
}

void WinInetHttpTransport::CloseRequest()
{
    if (request_) InternetCloseHandle(request_);
    request_ = nullptr;
}

bool WinInetHttpTransport::OpenConnection(const HttpUrl& url)
{
    // Requests to the same host and port share the connection; a different port, such as 8080
    // after 80, closes it and connects anew while the session stays.
    if (connection_ && host_ == url.host && port_ == url.port) return true;
    if (connection_) InternetCloseHandle(connection_);
    connection_ = nullptr;
    if (!internet_) {
        // INTERNET_OPEN_TYPE_PRECONFIG takes the system's proxy settings.
        internet_ = InternetOpenA(kAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        if (!internet_) return false;
    }
    // Each request takes the timeouts again: they may change between requests.
    SetTimeouts(internet_);
    // The port of the URL, not only the default one: servers on other ports work too.
    connection_ = InternetConnectA(internet_, url.host.c_str(), static_cast<INTERNET_PORT>(url.port), nullptr,
                                   nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    if (!connection_) {
        CloseHandles();
        return false;
    }
    host_ = url.host;
    port_ = url.port;
    return true;
}

void WinInetHttpTransport::SetTimeouts(HINTERNET handle) const
{
    // The one Timeout() value goes to the connect, send and receive options alike.
    DWORD timeout = Timeout();
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT}) {
        InternetSetOptionA(handle, option, &timeout, sizeof timeout);
    }
}

// The same limits as the socket transport: a head of endless or overlong
// lines is not an answer.
bool WinInetHttpTransport::HeadIsBounded(HINTERNET request)
{
    DWORD size = 0;
    // Called with no buffer, the query fails but writes the buffer size it needs into size.
    HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, nullptr, &size, nullptr);
    // One line more than kMaxHeaderLines for the status line, one more for the blank line, each at
    // most kMaxLineLength plus CR and LF.
    constexpr DWORD kMaxHeadSize = (SocketHttpTransport::kMaxHeaderLines + 2) * (SocketHttpTransport::kMaxLineLength + 2);
    if (size == 0 || size > kMaxHeadSize) return false;
    std::string head(size, '\0');
    if (!HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, head.data(), &size, nullptr)) return false;
    // The second query sets size to the characters written, without the terminator, so the string
    // holds exactly the head.
    head.resize(size);
    int lines = 0;
    for (size_t start = 0; start < head.size();) {
        size_t end = head.find('\n', start);
        if (end == std::string::npos) end = head.size();
        // A line is measured up to its '\n', which includes the '\r', hence the extra byte.
        if (end - start > SocketHttpTransport::kMaxLineLength + 1) return false;
        // Lines of one character or none, such as the closing blank "\r", are not counted.
        if (end - start > 1) ++lines;
        start = end + 1;
    }
    // The raw head includes the status line, hence one line over kMaxHeaderLines.
    return lines <= SocketHttpTransport::kMaxHeaderLines + 1;
}

// The system library takes chunked bodies apart itself but hands gzip and
// other codings over as they came: such a body is not the file.
bool WinInetHttpTransport::BodyIsPlain(HINTERNET request)
{
    HttpResponseHead head;
    for (const auto& [query, name] : {std::pair{HTTP_QUERY_CONTENT_ENCODING, "Content-Encoding: "},
                                      std::pair{HTTP_QUERY_TRANSFER_ENCODING, "Transfer-Encoding: "}}) {
        char value[256] = {};
        DWORD size = sizeof value - 1;
        // Each header is rebuilt as a "Name: value" line so that the same parser as the socket
        // transport sets undecodable.
        if (HttpQueryInfoA(request, query, value, &size, nullptr)) ParseHttpHeaderLine(name + std::string(value), head);
    }
    return !head.undecodable;
}

BOOL WinInetHttpTransport::Send(HINTERNET request, const char* body, int bodyLength)
{
    if (body && bodyLength > 0) {
        // The form content type goes out only with a body; sizeof minus 1 leaves out the
        // terminating zero.
        static const char kFormHeader[] = "Content-Type: application/x-www-form-urlencoded";
        return HttpSendRequestA(request, kFormHeader, sizeof kFormHeader - 1, const_cast<char*>(body),
                                static_cast<DWORD>(bodyLength));
    }
    return HttpSendRequestA(request, nullptr, 0, nullptr, 0);
}

BOOL WinInetHttpTransport::Request(const char* url, const char* body, int bodyLength, int*)
{
    CKelLockGuard guard(lock_);
    // Any earlier request goes first; the session and connection stay for reuse.
    CloseRequest();
    StartClock();
    if (!url) return FALSE;
    const HttpUrl parsed = ParseHttpUrl(url);
    // A URL without host or path, or with a port outside 1 to 65535, is refused before any handle
    // changes.
    if (parsed.path.empty() || parsed.host.empty() || parsed.port <= 0 || parsed.port > 65535) return FALSE;
    if (!OpenConnection(parsed)) return FALSE;
    // HttpOpenRequestA takes the accepted types as a null-terminated list.
    static const char* kAcceptTypes[] = {"*/*", nullptr};
    // POST only with a non-empty body, the same test Send uses to attach it.
    const bool post = body && bodyLength > 0;
    request_ = HttpOpenRequestA(connection_, post ? "POST" : "GET", parsed.path.c_str(), "HTTP/1.0", nullptr,
                                kAcceptTypes, kRequestFlags, 0);
    if (!request_) {
        CloseHandles();
        return FALSE;
    }
    // The request handle takes the timeouts too, not only the session.
    SetTimeouts(request_);
    if (!Send(request_, body, bodyLength)) {
        // The retry adds kIgnoreCertificateFlags to the request's security flags and sends once
        // more; a second failure closes everything.
        DWORD flags = kRequestFlags | kIgnoreCertificateFlags;
        InternetSetOptionA(request_, INTERNET_OPTION_SECURITY_FLAGS, &flags, sizeof flags);
        if (!Send(request_, body, bodyLength)) {
            CloseHandles();
            return FALSE;
        }
    }

    // An error page is not the file that was asked for.
    DWORD status = 0;
    DWORD size = sizeof status;
    // The status is queried as a number; anything but 200 closes every handle and fails the
    // request.
    if (!HttpQueryInfoA(request_, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) ||
        status != HTTP_STATUS_OK) {
        CloseHandles();
        return FALSE;
    }
    if (!HeadIsBounded(request_) || !BodyIsPlain(request_)) {
        CloseHandles();
        return FALSE;
    }
    char length[32] = {};
    size = sizeof length;
    // lengthKnown_ says whether the server announced Content-Length at all.
    lengthKnown_ = HttpQueryInfoA(request_, HTTP_QUERY_CONTENT_LENGTH, length, &size, nullptr) != FALSE;
    // The header comes as text: "1048576" gives 1048576 bytes still to read.
    remaining_ = lengthKnown_ ? std::strtoull(length, nullptr, 10) : 0;
    // An announced length over Limits().maxBodyBytes is refused before any body byte is read.
    if (lengthKnown_ && remaining_ > Limits().maxBodyBytes) {
        CloseHandles();
        return FALSE;
    }
    return TRUE;
}

int WinInetHttpTransport::Read(void* buffer, int size)
{
    if (!buffer || size <= 0) return -1;
    HINTERNET request;
    {
        CKelLockGuard guard(lock_);
        // Only a copy of the handle is taken, so the lock is free while InternetReadFile blocks.
        request = request_;
    }
    if (!request) return -1;
    // The read runs outside the lock so that Close can cancel it.
    DWORD got = 0;
    if (!InternetReadFile(request, buffer, static_cast<DWORD>(size), &got)) return -1;

    CKelLockGuard guard(lock_);
    // If Close or a new Request replaced the handle during the read, these bytes belong to nothing
    // and the read fails.
    if (request_ != request) return -1;
    // With no announced length, each count passes through and 0 marks the end of the body.
    if (!lengthKnown_) return static_cast<int>(got);
    // A body that ends early or runs past its announced length is broken.
    if (got == 0) return remaining_ == 0 ? 0 : -1;
    if (got > remaining_) return -1;
    remaining_ -= got;
    return static_cast<int>(got);
}

void WinInetHttpTransport::PrepareTarget(const char* path)
{
    // Resets the target file's attributes to normal, which clears read-only and hidden.
    SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
}
