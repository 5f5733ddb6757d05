// URLs as a window file may give them: whatever ParseHttpUrl lets through must
// be safe to put in a request line (no control bytes, no spaces, no fragment).
#include "services/HttpUrl.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string url(reinterpret_cast<const char*>(data), size);
    const HttpUrl parsed = ParseHttpUrl(url.c_str());
    if (parsed.host.empty()) return 0;
    if (HasControlCharacter(parsed.host) || parsed.host.find(' ') != std::string::npos) std::abort();
    if (parsed.path.empty() || parsed.path[0] != '/') std::abort();
    for (const char c : parsed.path)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F || c == '#') std::abort();
    if (parsed.port < 0 || parsed.port > 65535) std::abort();
    return 0;
}
