#include "services/HttpUrl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kMaxUrlLength = 4096;
constexpr std::string_view kScheme = "http://";

// Bytes a request target may carry as they are: unreserved and sub-delimiter
// characters, ":", "@", "/", "?" and the "%" of an escape already made.
bool IsTargetByte(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::strchr("-._~!$&'()*+,;=:@/?%", c) != nullptr && c != '\0';
}

std::string RequestTarget(std::string_view path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string target;
    target.reserve(path.size());
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsTargetByte(c)) {
            target += ch;
        } else {
            target += '%';
            target += kHex[c >> 4];
            target += kHex[c & 15];
        }
    }
    return target;
}

} // namespace

bool HasHttpScheme(std::string_view url)
{
    if (url.size() < kScheme.size()) return false;
    for (size_t i = 0; i < kScheme.size(); ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kScheme[i]) return false;
    }
    return true;
}

bool HasControlCharacter(std::string_view url)
{
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

HttpUrl ParseHttpUrl(const char* url)
{
    HttpUrl parsed;
    if (!url) return parsed;
    std::string text(url, strnlen(url, kMaxUrlLength));
    if (HasControlCharacter(text)) return parsed;
    // The fragment is the client's own: it never goes to the server.
    text.resize(std::min(text.size(), text.find('#')));
    const size_t at = HasHttpScheme(text) ? kScheme.size() : 0;

    const size_t end = text.find_first_of(":/", at);
    parsed.host = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // A host is one token: a space in it would end up elsewhere in the head.
    if (parsed.host.find(' ') != std::string::npos) parsed.host.clear();
    if (end == std::string::npos) return parsed;

    if (text[end] == ':') {
        // Anything but 1-65535 becomes 0, which no transport connects to.
        const long port = std::strtol(text.c_str() + end + 1, nullptr, 10);
        parsed.port = port >= 1 && port <= 65535 ? static_cast<int>(port) : 0;
        const size_t slash = text.find('/', end);
        if (slash != std::string::npos) parsed.path = RequestTarget(std::string_view(text).substr(slash));
    } else {
        parsed.path = RequestTarget(std::string_view(text).substr(end));
    }
    return parsed;
}
