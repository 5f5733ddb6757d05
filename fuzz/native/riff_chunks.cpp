// The RIFF chunk walk of the WAV decoder over a file in memory: it must end,
// and what it finds must lie inside the file.
#include "services/RiffChunks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 12) return 0;
    const uint32_t riffSize = data[4] | data[5] << 8 | data[6] << 16 | static_cast<uint32_t>(data[7]) << 24;
    auto read = [&](uint32_t offset, unsigned char header[8]) {
        if (uint64_t{offset} + 8 > size) return false;
        std::memcpy(header, data + offset, 8);
        return true;
    };
    const uint64_t end = std::min<uint64_t>(uint64_t{8} + riffSize, size);
    for (const char* id : {"fmt ", "data"}) {
        RiffChunkPlace place;
        if (FindRiffChunk(read, 12, end, id, place) && (place.dataOffset > size || place.dataOffset < 20)) std::abort();
    }
    return 0;
}
