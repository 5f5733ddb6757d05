#pragma once
// Portable (no <windows.h>): also built natively for the fuzz targets.
#include <string>
#include <string_view>

// Where a URL points: host, port and the request target sent on the wire.
struct HttpUrl {
    std::string host;
    int port = 80;
    std::string path = "/";
};

// Splits "http://host[:port][/path]"; the scheme is optional and compared
// without regard to case, and at most 4096 characters of the URL are read.
// A "#fragment" is dropped; the path comes out as a request target, in which
// what may not appear raw in a request line (spaces, non-ASCII bytes, quotes,
// angle brackets and the like) is percent-encoded. A URL holding a control
// character anywhere (a CR LF from "&#13;&#10;" in a window file would start a
// header of its own) gives an empty host, which no transport connects to.
HttpUrl ParseHttpUrl(const char* url);

// Whether the URL starts with "http://", in any letter case.
bool HasHttpScheme(std::string_view url);
// Whether any byte of the URL is a control character (below 0x20, or DEL).
bool HasControlCharacter(std::string_view url);
