#pragma once
#include <cstddef>
#include <cstdint>

// Where a GIF in memory must be cut so that it keeps its first maxFrames
// frames: the offset just past that frame's image data, or 0 when the data
// holds no more frames than that (or is not a GIF the walk can follow, which
// is left to the decoder). Appending the trailer byte 0x3B at the cut gives a
// whole GIF. The walk reads nothing past size.
size_t GifCutAfterFrames(const uint8_t* data, size_t size, size_t maxFrames);
