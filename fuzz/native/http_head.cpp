// A response head line by line, then its chunked body decoded twice: in one
// piece and in pieces cut where the input's first byte says. Both must agree.
#include "services/HttpResponse.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const size_t cut = 1 + data[0] % 17;
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

    HttpResponseHead head;
    bool first = true;
    while (!input.empty()) {
        const size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) break;
        if (!(first ? ParseHttpStatusLine(line, head) : ParseHttpHeaderLine(line, head))) return 0;
        first = false;
    }
    if (head.contentLength < 0 || head.rangeStart < 0) std::abort();

    HttpChunkedDecoder whole, pieces;
    std::string once, cutUp;
    const bool okOnce = whole.Feed(input.data(), input.size(), once);
    bool okPieces = true;
    for (size_t at = 0; okPieces && at < input.size(); at += cut)
        okPieces = pieces.Feed(input.data() + at, std::min(cut, input.size() - at), cutUp);
    if (okOnce != okPieces || once != cutUp || whole.Done() != pieces.Done()) std::abort();
    if (once.size() > input.size()) std::abort();
    return 0;
}
