// kelpack encode / decode: enciphered resource files.
#include "tools/kelpack/Kelpack.h"
#include "xml/KelFileBlowFish.h"

#include <algorithm>
#include <cstdio>
#include <string>

int KelpackEncode(int argc, char** argv)
{
    if (argc != 2) return kKelpackUsage;
    std::vector<char> plain;
    if (!KelpackReadFile(argv[0], plain)) return kKelpackFailed;
    if (CKelFileBlowFish::HasSignature(plain.data(), plain.size())) {
        std::fprintf(stderr, "kelpack encode: '%s' is already enciphered\n", argv[0]);
        return kKelpackFailed;
    }
    // One write, so the header records the whole length.
    CKelFileBlowFish out;
    if (!out.Open(argv[1], CKelFileBlowFish::modeCreate | CKelFileBlowFish::modeWrite) ||
        !out.Write(plain.data(), static_cast<UINT>(plain.size()))) {
        std::fprintf(stderr, "kelpack encode: cannot write '%s'\n", argv[1]);
        return kKelpackFailed;
    }
    return kKelpackOk;
}

int KelpackDecode(int argc, char** argv)
{
    if (argc != 2) return kKelpackUsage;
    CKelFileBlowFish in;
    if (!in.Open(argv[0], CKelFileBlowFish::modeRead | CKelFileBlowFish::shareDenyWrite)) {
        std::fprintf(stderr, "kelpack decode: cannot open '%s'\n", argv[0]);
        return kKelpackFailed;
    }
    const ULONGLONG total = in.GetLength();
    const ULONGLONG header = in.IsEnciphered() ? std::min<ULONGLONG>(total, CKelFileBlowFish::kHeaderSize) : 0;
    std::vector<char> data(static_cast<size_t>(total - header));
    const UINT got = in.Read(data.data(), static_cast<UINT>(data.size()));
    if (got != data.size()) {
        std::fprintf(stderr, "kelpack decode: cannot read '%s'\n", argv[0]);
        return kKelpackFailed;
    }
    if (!in.IsEnciphered()) {
        // A signature without the rest of its header is a cut file, not plain text.
        if (CKelFileBlowFish::HasSignature(data.data(), data.size())) {
            std::fprintf(stderr, "kelpack decode: '%s' is damaged: its header is cut short (%u bytes)\n", argv[0],
                         got);
            return kKelpackFailed;
        }
        return KelpackWriteFile(argv[1], data.data(), got) ? kKelpackOk : kKelpackFailed;
    }
    // Enciphered data is the recorded length padded to whole blocks: anything
    // else is a damaged file, and deciphering it would hand out garbage.
    const ULONGLONG recorded = in.GetHeader().plainLength;
    if (got % 8 != 0 || recorded > got || got - recorded >= 8) {
        std::fprintf(stderr,
                     "kelpack decode: '%s' is damaged: its header records %s bytes but %u data bytes follow it "
                     "(the recorded length padded to whole 8-byte blocks)\n",
                     argv[0], std::to_string(recorded).c_str(), got);
        return kKelpackFailed;
    }
    return KelpackWriteFile(argv[1], data.data(), static_cast<size_t>(recorded)) ? kKelpackOk : kKelpackFailed;
}
