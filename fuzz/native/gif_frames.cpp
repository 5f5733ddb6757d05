// The GIF frame walk over a file in memory: it must end, and a cut must lie
// inside the data, past the header, and leave a GIF the walk can follow again
// with no frame beyond the kept ones.
#include "services/GifFrames.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const size_t keep = data[0] % 8 + 1;
    const uint8_t* gif = data + 1;
    const size_t bytes = size - 1;
    const size_t cut = GifCutAfterFrames(gif, bytes, keep);
    if (cut == 0) return 0;
    if (cut < 13 || cut > bytes) std::abort();
    std::vector<uint8_t> kept(gif, gif + cut);
    kept.push_back(0x3B);
    if (GifCutAfterFrames(kept.data(), kept.size(), keep) != 0) std::abort();
    return 0;
}
