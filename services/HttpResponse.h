#pragma once
// Portable (no <windows.h>): also built natively for the fuzz targets.
#include <cstddef>
#include <string>
#include <string_view>

// What a response head says about its body.
struct HttpResponseHead {
    int status = 0;
    bool lengthKnown = false;
    long long contentLength = 0;
    long long rangeStart = 0;
    // Transfer-Encoding: chunked (decoded by HttpChunkedDecoder).
    bool chunked = false;
    // A content or transfer coding nobody here decodes (gzip and the like):
    // the body is not the file, so the download fails and caches nothing.
    bool undecodable = false;
};

// The status line: false unless it is "HTTP/<version> <three digits>...".
bool ParseHttpStatusLine(std::string_view line, HttpResponseHead& head);
// One header line, without its line end. False for a head no body can be
// trusted after: a Content-Length that is not a number, or two that differ.
bool ParseHttpHeaderLine(std::string_view line, HttpResponseHead& head);

// The body of a chunked response, decoded as it arrives in pieces of any size.
class HttpChunkedDecoder {
public:
    // Decodes what it can of data, appending body bytes to body. False once
    // the encoding is broken (a bad size line, a chunk not followed by its
    // line end, sizes past 2^40 bytes); then nothing more is accepted.
    bool Feed(const char* data, size_t size, std::string& body);
    // The last chunk and the trailer have been read: the body is complete.
    bool Done() const { return state_ == State::kDone; }
    bool Failed() const { return state_ == State::kFailed; }

private:
    enum class State { kSize, kExtension, kSizeEnd, kData, kDataEnd, kDataLineFeed, kTrailer, kDone, kFailed };
    bool Fail();

    State state_ = State::kSize;
    unsigned long long remaining_ = 0;
    int digits_ = 0;
    bool trailerLineEmpty_ = true;
};
