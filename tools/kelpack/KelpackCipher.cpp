// kelpack encode / decode: enciphered resource files.
#include "tools/kelpack/Kelpack.h"
#include "xml/KelFileBlowFish.h"

#include <algorithm>
#include <cstdio>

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
    // Enciphered data is padded to whole blocks; the header has the true length.
    const size_t keep = in.IsEnciphered() ? static_cast<size_t>(std::min<ULONGLONG>(got, in.GetHeader().plainLength)) : got;
    return KelpackWriteFile(argv[1], data.data(), keep) ? kKelpackOk : kKelpackFailed;
}
