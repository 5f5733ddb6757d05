#pragma once
// Portable (no <windows.h>): also built natively for the fuzz targets.
#include <cstdint>
#include <functional>

// Where a chunk's data lies in the file.
struct RiffChunkPlace {
    uint32_t dataOffset = 0;
    uint32_t size = 0;
};

// Reads the 8-byte chunk header at a file offset; false past the end.
using RiffHeaderReader = std::function<bool(uint32_t offset, unsigned char header[8])>;

// Finds the first chunk called id among the chunks from first to end (the
// form's end, cut to the file's). Each step moves forward by the chunk's
// padded size in 64-bit arithmetic: a size that wraps (0xFFFFFFD8) sent the
// system's own chunk search backwards for ever.
bool FindRiffChunk(const RiffHeaderReader& read, uint64_t first, uint64_t end, const char id[4],
                   RiffChunkPlace& found);
