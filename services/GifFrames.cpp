#include "services/GifFrames.h"

#include <cstring>

namespace {

constexpr uint8_t kExtension = 0x21;
constexpr uint8_t kImage = 0x2C;
constexpr uint8_t kTrailer = 0x3B;

// Bytes of a colour table announced by a packed field, 0 without one.
size_t ColourTableBytes(uint8_t packed)
{
    return (packed & 0x80) ? 3u * (2u << (packed & 7)) : 0;
}

// Skips a run of data sub-blocks (length byte, data) up to its empty block.
// Returns false when the data ends first.
bool SkipSubBlocks(const uint8_t* data, size_t size, size_t& at)
{
    while (at < size) {
        const size_t length = data[at];
        ++at;
        if (length == 0) return true;
        if (length > size - at) return false;
        at += length;
    }
    return false;
}

} // namespace

size_t GifCutAfterFrames(const uint8_t* data, size_t size, size_t maxFrames)
{
    constexpr size_t kHeader = 6 + 7;
    if (!data || size < kHeader || maxFrames == 0) return 0;
    if (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0) return 0;
    size_t at = kHeader;
    const size_t globalTable = ColourTableBytes(data[10]);
    if (globalTable > size - at) return 0;
    at += globalTable;

    size_t frames = 0;
    size_t cut = 0;
    while (at < size) {
        const uint8_t block = data[at++];
        if (block == kTrailer) return 0;
        if (block == kExtension) {
            if (at >= size) return 0;
            ++at;  // the label
            if (!SkipSubBlocks(data, size, at)) return 0;
        } else if (block == kImage) {
            // A frame beyond the kept ones: the cut stands.
            if (frames == maxFrames) return cut;
            constexpr size_t kDescriptor = 9;
            if (kDescriptor > size - at) return 0;
            const size_t localTable = ColourTableBytes(data[at + 8]);
            at += kDescriptor;
            if (localTable > size - at) return 0;
            at += localTable;
            if (at >= size) return 0;
            ++at;  // the LZW minimum code size
            if (!SkipSubBlocks(data, size, at)) return 0;
            if (++frames == maxFrames) cut = at;
        } else {
            return 0;
        }
    }
    return 0;
}
