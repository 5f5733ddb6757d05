/*
 * Parses an HTTP response's status line and header lines into HttpResponseHead, and decodes a
 * chunked body. The parsers are called one line at a time and keep what they learn in the head
 * passed to them. HttpChunkedDecoder is a byte-at-a-time state machine whose state, pending chunk
 * size and trailer progress persist between Feed calls, so a body may arrive split anywhere, even
 * inside a size line. Any error moves it to a failed state that refuses all later input.
 */
#include "services/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    // Letters are compared through tolower on unsigned char, so bytes above 127 are passed to it
    // in range.
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The value of "Name: value" when the line's name is name (any case).
bool HeaderValue(std::string_view line, std::string_view name, std::string_view& value)
{
    // The colon must follow the name directly: "Content-Length : 5" is not this header.
    if (!StartsWithNoCase(line, name) || line.size() == name.size() || line[name.size()] != ':') return false;
    value = Trim(line.substr(name.size() + 1));
    return true;
}

// A decimal number of at most 15 digits; -1 when the text is not one.
long long Decimal(std::string_view text)
{
    // Fifteen digits stay below 10^15, so the sum cannot overflow a long long.
    if (text.empty() || text.size() > 15) return -1;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

bool ParseHttpStatusLine(std::string_view line, HttpResponseHead& head)
{
    if (!StartsWithNoCase(line, "HTTP/")) return false;
    const size_t space = line.find(' ');
    // Needs three characters after the first space; "HTTP/1.1 200 OK" has its space at 8 and its
    // status at 9 to 11.
    if (space == std::string_view::npos || line.size() < space + 4) return false;
    const long long status = Decimal(line.substr(space + 1, 3));
    // The status must end the line or be followed by a space, so "HTTP/1.1 2000" is refused; codes
    // below 100, and anything that is not digits, are refused too.
    if (status < 100 || (line.size() > space + 4 && line[space + 4] != ' ')) return false;
    head.status = static_cast<int>(status);
    return true;
}

bool ParseHttpHeaderLine(std::string_view line, HttpResponseHead& head)
{
    std::string_view value;
    if (HeaderValue(line, "Content-Length", value)) {
        const long long length = Decimal(value);
        // A repeated Content-Length is accepted only when it gives the same number.
        if (length < 0 || (head.lengthKnown && length != head.contentLength)) return false;
        head.lengthKnown = true;
        head.contentLength = length;
    } else if (HeaderValue(line, "Content-Range", value)) {
        // "bytes FIRST-LAST/TOTAL": the body starts at FIRST.
        if (!StartsWithNoCase(value, "bytes ")) return true;
        const std::string_view range = Trim(value.substr(6));
        // For "bytes 100-199/500" the text before '-' gives 100; text that is not a number gives
        // -1, stored as 0.
        const long long first = Decimal(range.substr(0, range.find('-')));
        head.rangeStart = first > 0 ? first : 0;
    } else if (HeaderValue(line, "Transfer-Encoding", value)) {
        // Only chunked, alone, is decoded here.
        if (StartsWithNoCase(value, "chunked") && value.size() == 7) {
            head.chunked = true;
        } else if (!StartsWithNoCase(value, "identity") || value.size() != 8) {
            head.undecodable = true;
        }
    } else if (HeaderValue(line, "Content-Encoding", value)) {
        if (!value.empty() && !(StartsWithNoCase(value, "identity") && value.size() == 8)) head.undecodable = true;
    }
    // Headers not named above are ignored.
    return true;
}

bool HttpChunkedDecoder::Fail()
{
    // Sticky: Feed answers false for any data once this state is set.
    state_ = State::kFailed;
    return false;
}

bool HttpChunkedDecoder::Feed(const char* data, size_t size, std::string& body)
{
    constexpr unsigned long long kMaxChunk = 1ull << 40;
    for (size_t i = 0; i < size;) {
        const char c = data[i];
        switch (state_) {
        case State::kSize: {
            const int digit = HexDigit(c);
            if (digit >= 0) {
                // Ten hex digits reach 16^10 = 2^40; leading zeros count toward the ten.
                if (++digits_ > 10) return Fail();
                remaining_ = remaining_ * 16 + static_cast<unsigned>(digit);
                if (remaining_ > kMaxChunk) return Fail();
            } else if (digits_ == 0) {
                return Fail();
            } else if (c == ';' || c == ' ' || c == '\t') {
                state_ = State::kExtension;
            } else if (c == '\r') {
                state_ = State::kSizeEnd;
            } else if (c == '\n') {
                // A bare LF ends the size line as CRLF does; size 0 is the last chunk, so the
                // trailer follows.
                state_ = remaining_ ? State::kData : State::kTrailer;
            } else {
                return Fail();
            }
            ++i;
            break;
        }
        case State::kExtension:
            // Extension text is skipped up to the LF.
            if (c == '\n') state_ = remaining_ ? State::kData : State::kTrailer;
            ++i;
            break;
        case State::kSizeEnd:
            if (c != '\n') return Fail();
            state_ = remaining_ ? State::kData : State::kTrailer;
            ++i;
            break;
        case State::kData: {
            // A chunk may span many calls: only what this slice holds is taken, the rest stays in
            // remaining_.
            const size_t take = static_cast<size_t>(std::min<unsigned long long>(remaining_, size - i));
            body.append(data + i, take);
            remaining_ -= take;
            i += take;
            if (remaining_ == 0) state_ = State::kDataEnd;
            break;
        }
        // The chunk's data must be followed by CRLF or a bare LF.
        case State::kDataEnd:
            if (c == '\r') {
                state_ = State::kDataLineFeed;
            } else if (c == '\n') {
                state_ = State::kSize;
                // remaining_ is already 0 here, so only the digit count needs resetting.
                digits_ = 0;
            } else {
                return Fail();
            }
            ++i;
            break;
        case State::kDataLineFeed:
            if (c != '\n') return Fail();
            state_ = State::kSize;
            digits_ = 0;
            ++i;
            break;
        case State::kTrailer:
            // Trailer fields are skipped; an empty line ends the body.
            if (c == '\n') {
                // trailerLineEmpty_ starts true, so the CRLF right after the last chunk's size
                // line ends the body; after a trailer field, an empty line is needed.
                if (trailerLineEmpty_) {
                    state_ = State::kDone;
                } else {
                    trailerLineEmpty_ = true;
                }
            } else if (c != '\r') {
                trailerLineEmpty_ = false;
            }
            ++i;
            break;
        case State::kDone:
            // Bytes after the last chunk do not belong to the body.
            return Fail();
        case State::kFailed:
            return false;
        }
    }
    // True also when the body is not complete yet; Done tells whether it is.
    return state_ != State::kFailed;
}
