// The GIF decoder over a file in memory: opening must end, keep no more frames
// than asked, and composing every frame (forward, then back to the first)
// must stay inside the screen and the data.
#include "services/GifFrames.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const size_t keep = data[0] % 8 + 1;
    GifFrames gif;
    // Screens beyond a few megapixels only cost the fuzzer time.
    if (size >= 11 && static_cast<size_t>(data[7] | data[8] << 8) * static_cast<size_t>(data[9] | data[10] << 8) >
                          (1u << 22))
        return 0;
    if (!gif.Open(std::vector<uint8_t>(data + 1, data + size), keep)) return 0;
    if (gif.FrameCount() == 0 || gif.FrameCount() > keep) std::abort();
    const size_t pixels = static_cast<size_t>(gif.Width()) * static_cast<size_t>(gif.Height());
    for (size_t frame = 0; frame <= gif.FrameCount(); ++frame) {
        const std::vector<uint32_t>* screen = gif.Compose(frame % gif.FrameCount());
        if (!screen || screen->size() != pixels) std::abort();
    }
    if (gif.Compose(gif.FrameCount()) != nullptr) std::abort();
    return 0;
}
