/*
 * Walks chunk headers from first towards end and reports the first whose id matches, with its
 * data's offset and size.
 */
#include "services/RiffChunks.h"

#include <cstring>

bool FindRiffChunk(const RiffHeaderReader& read, uint64_t first, uint64_t end, const char id[4],
                   RiffChunkPlace& found)
{
    // A chunk counts only if its whole 8-byte header fits before end.
    for (uint64_t at = first; at + 8 <= end;) {
        unsigned char header[8];
        if (!read(static_cast<uint32_t>(at), header)) return false;
        const uint32_t size = header[4] | header[5] << 8 | header[6] << 16 | static_cast<uint32_t>(header[7]) << 24;
        if (std::memcmp(header, id, 4) == 0) {
            found.dataOffset = static_cast<uint32_t>(at + 8);
            found.size = size;
            return true;
        }
        // An odd size adds a pad byte: size 3 at offset 12 moves on to 12+8+3+1=24.
        at += 8 + static_cast<uint64_t>(size) + (size & 1);
    }
    return false;
}
