// Deciphering speed of resource files: the cipher alone, and the whole-file
// read that the loader uses, beside a plain copy of the same bytes.
#include "bench/KelBenchClock.h"
#include "xml/KelFileBlowFish.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// Keeps the fastest of the rounds rather than a median, then turns bytes and seconds into MB per
// second: 32 MB done in 0.02 s at best gives 1600 MB/s. The work gets no size; bytes only scales
// the rate.
template <class F>
double MegabytesPerSecond(size_t bytes, int rounds, F&& work)
{
    double best = 1e30;
    for (int i = 0; i < rounds; ++i) {
        const double start = KelBenchSeconds();
        work();
        const double elapsed = KelBenchSeconds() - start;
        if (elapsed < best) best = elapsed;
    }
    return static_cast<double>(bytes) / (1024.0 * 1024.0) / best;
}
}  // namespace

int main()
{
    constexpr size_t kSize = 32 * 1024 * 1024;
    std::vector<std::uint8_t> data(kSize);
    // Bytes vary with their position, so the buffer is not a uniform run.
    for (size_t i = 0; i < kSize; ++i) data[i] = static_cast<std::uint8_t>(i * 131 + (i >> 9));
    std::vector<std::uint8_t> copy(kSize);

    // All 15 bytes, the trailing zero included, make up the key, since sizeof gives 15.
    const std::uint8_t key[15] = {'Q', 'X', 'B', 'R', 'T', '$', '$', '$', 'Z', 'W', 'M', 'L', 'K', 'J', 0};
    const CKelBlowFish cipher(key, sizeof(key));
    const double memcpyRate = MegabytesPerSecond(kSize, 5, [&] { std::memcpy(copy.data(), data.data(), kSize); });
    // Both passes work in place on data. The content check further down compares the file with
    // this same buffer, so it holds whatever these passes leave.
    const double encipherRate = MegabytesPerSecond(kSize, 5, [&] { cipher.EncipherBlocks(data.data(), kSize); });
    const double decipherRate = MegabytesPerSecond(kSize, 5, [&] { cipher.DecipherBlocks(data.data(), kSize); });

    const char* path = "bench_blowfish.bin";
    {
        // The inner block ends the file object's life before the timed reads below open the file.
        CKelFileBlowFish file;
        if (!file.Open(path, CKelFileBlowFish::modeCreate | CKelFileBlowFish::modeWrite) ||
            !file.Write(data.data(), static_cast<UINT>(kSize))) {
            std::fprintf(stderr, "cannot write %s\n", path);
            return 1;
        }
    }
    const char* plainPath = "bench_blowfish_plain.bin";
    {
        std::FILE* plain = std::fopen(plainPath, "wb");
        // Counts as written only when every one of the kSize bytes went out.
        const bool written = plain && std::fwrite(data.data(), 1, kSize, plain) == kSize;
        if (plain) std::fclose(plain);
        if (!written) {
            std::fprintf(stderr, "cannot write %s\n", plainPath);
            return 1;
        }
    }
    std::vector<char> buffer;
    DWORD length = 0;
    // Reads the unenciphered copy through the same call as the baseline. Buffer and length keep
    // only the last read, which is the enciphered file's.
    const double plainFileRate =
        MegabytesPerSecond(kSize, 5, [&] { CKelFileBlowFish::ReadWholeFile(plainPath, buffer, length); });
    const double wholeFileRate =
        MegabytesPerSecond(kSize, 5, [&] { CKelFileBlowFish::ReadWholeFile(path, buffer, length); });
    const bool same = length == kSize + CKelFileBlowFish::kHeaderSize && std::memcmp(buffer.data(), data.data(), kSize) == 0;
    DeleteFileA(path);
    DeleteFileA(plainPath);

    std::printf("blowfish over %u MB (best of 5)\n", static_cast<unsigned>(kSize >> 20));
    std::printf("  memcpy            %8.1f MB/s\n", memcpyRate);
    std::printf("  encipher blocks   %8.1f MB/s\n", encipherRate);
    std::printf("  decipher blocks   %8.1f MB/s  (%.2f of memcpy)\n", decipherRate, decipherRate / memcpyRate);
    std::printf("  whole-file read, plain       %8.1f MB/s\n", plainFileRate);
    // Reading and deciphering one after the other would give this rate.
    const double serial = 1.0 / (1.0 / plainFileRate + 1.0 / decipherRate);
    std::printf("  whole-file read, enciphered  %8.1f MB/s  (%.2f of plain read + decipher)%s\n", wholeFileRate,
                wholeFileRate / serial, same ? "" : "  CONTENT MISMATCH");
    // A content mismatch fails the run even though every rate has been printed.
    return same ? 0 : 1;
}
