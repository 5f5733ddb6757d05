// kelpack encode / decode: enciphered resource files.
#include "tools/kelpack/Kelpack.h"
#include "xml/KelFileBlowFish.h"

#include <algorithm>
#include <cstdio>
#include <string>

// Succeeds only when the file on disk has exactly the expected size after Close; a 13-byte input
// must give kHeaderSize plus 16 bytes.
bool KelpackWriteEnciphered(const char* command, const char* path, const void* data, size_t size)
{
    // One write, so the header records the whole length.
    CKelFileBlowFish out;
    const bool written = out.Open(path, CKelFileBlowFish::modeCreate | CKelFileBlowFish::modeWrite) &&
                         out.Write(data, static_cast<UINT>(size));
    out.Close();
    // The header, then the data padded to whole 8-byte blocks.
    if (!written || !KelpackIsFileOfSize(path, CKelFileBlowFish::kHeaderSize + (size + 7) / 8 * 8)) {
        std::fprintf(stderr, "kelpack %s: cannot write '%s'\n", command, path);
        return false;
    }
    return true;
}

bool KelpackReadPlain(const char* command, const char* path, std::vector<char>& plain)
{
    CKelFileBlowFish in;
    if (!in.Open(path, CKelFileBlowFish::modeRead | CKelFileBlowFish::shareDenyWrite)) {
        std::fprintf(stderr, "kelpack %s: cannot open '%s'\n", command, path);
        return false;
    }
    const ULONGLONG total = in.GetLength();
    // Only an enciphered file has a header to skip, and min keeps a file shorter than the header
    // from wrapping the subtraction.
    const ULONGLONG header = in.IsEnciphered() ? std::min<ULONGLONG>(total, CKelFileBlowFish::kHeaderSize) : 0;
    // Checked before allocating, so an oversized file is refused without reserving its size.
    if (total - header > kKelpackMaxWholeFile) {
        std::fprintf(stderr, "kelpack %s: '%s' is larger than %u MB, more than the module reads of one file\n",
                     command, path, static_cast<unsigned>(kKelpackMaxWholeFile >> 20));
        return false;
    }
    plain.assign(static_cast<size_t>(total - header), 0);
    const UINT got = in.Read(plain.data(), static_cast<UINT>(plain.size()));
    if (got != plain.size()) {
        std::fprintf(stderr, "kelpack %s: cannot read '%s'\n", command, path);
        return false;
    }
    if (!in.IsEnciphered()) {
        // A signature without the rest of its header is a cut file, not plain text.
        if (CKelFileBlowFish::HasSignature(plain.data(), plain.size())) {
            std::fprintf(stderr, "kelpack %s: '%s' is damaged: its header is cut short (%u bytes)\n", command, path,
                         got);
            return false;
        }
        return true;
    }
    // Enciphered data is the recorded length padded to whole blocks: anything
    // else is a damaged file, and deciphering it would hand out garbage.
    const ULONGLONG recorded = in.GetHeader().plainLength;
    // With 13 bytes recorded, 16 data bytes pass while 8 (too few) and 24 (a spare block) fail.
    if (got % 8 != 0 || recorded > got || got - recorded >= 8) {
        std::fprintf(stderr,
                     "kelpack %s: '%s' is damaged: its header records %s bytes but %u data bytes follow it "
                     "(the recorded length padded to whole 8-byte blocks)\n",
                     command, path, std::to_string(recorded).c_str(), got);
        return false;
    }
    // Drops the padding of the last block.
    plain.resize(static_cast<size_t>(recorded));
    return true;
}

// argv[0] is read whole and written enciphered to argv[1]; input that already starts with the
// signature is refused rather than enciphered twice.
int KelpackEncode(int argc, char** argv)
{
    if (argc != 2) return kKelpackUsage;
    std::vector<char> plain;
    if (!KelpackReadFile(argv[0], plain)) return kKelpackFailed;
    if (CKelFileBlowFish::HasSignature(plain.data(), plain.size())) {
        std::fprintf(stderr, "kelpack encode: '%s' is already enciphered\n", argv[0]);
        return kKelpackFailed;
    }
    return KelpackWriteEnciphered("encode", argv[1], plain.data(), plain.size()) ? kKelpackOk : kKelpackFailed;
}

// Accepts plain as well as enciphered input, since KelpackReadPlain passes plain files through
// unless they start with a cut signature.
int KelpackDecode(int argc, char** argv)
{
    if (argc != 2) return kKelpackUsage;
    std::vector<char> plain;
    if (!KelpackReadPlain("decode", argv[0], plain)) return kKelpackFailed;
    return KelpackWriteFile(argv[1], plain.data(), plain.size()) ? kKelpackOk : kKelpackFailed;
}
