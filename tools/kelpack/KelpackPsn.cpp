// kelpack psn: wraps an Ogg Vorbis file in the ".psn" sound container.
#include "tools/kelpack/Kelpack.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kHeaderSize = 28;
constexpr uint32_t kOffsetKey = 0x43233610;
constexpr uint32_t kFormatVersion = 1;

void PutLittleEndian(char* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>(value >> (8 * i));
}

constexpr size_t kMaxStream = 512u << 20;

}  // namespace

int KelpackPsn(int argc, char** argv)
{
    if (argc != 2) return kKelpackUsage;
    std::vector<char> ogg;
    // Sounds may be longer than any resource file; a device reading without end is still refused.
    if (!KelpackReadFile(argv[0], ogg, kMaxStream)) return kKelpackFailed;
    if (ogg.size() < 4 || std::memcmp(ogg.data(), "OggS", 4) != 0) {
        std::fprintf(stderr, "kelpack: '%s' is not an Ogg file\n", argv[0]);
        return kKelpackFailed;
    }
    if (ogg.size() > 0x7FFFFFFF - kHeaderSize) {
        std::fprintf(stderr, "kelpack: '%s' is too large\n", argv[0]);
        return kKelpackFailed;
    }
    // The layout is described in README.md; the stream follows the header
    // directly, so the hidden offset is 0.
    std::vector<char> out(kHeaderSize, 0);
    std::memcpy(out.data(), "OggS", 4);
    std::memcpy(out.data() + 4, "KPSN", 4);
    PutLittleEndian(out.data() + 8, kFormatVersion);
    PutLittleEndian(out.data() + 12, static_cast<uint32_t>(ogg.size()));
    PutLittleEndian(out.data() + 20, 0 ^ kOffsetKey);
    out.insert(out.end(), ogg.begin(), ogg.end());
    return KelpackWriteFile(argv[1], out.data(), out.size()) ? kKelpackOk : kKelpackFailed;
}
