/*
 * File helpers for kelpack: a bounded whole-file read, a checked write, a copy of a known number
 * of bytes, a size test and a test for Windows device names. Reads and copies go through stdio in
 * 64 KiB pieces. Each stream is held by FilePtr, so every early return closes it. Writers release
 * the stream and call fclose themselves so that a failed close counts, then confirm the result on
 * disk with KelpackIsFileOfSize.
 */
#include "tools/kelpack/Kelpack.h"
#include "xml/XmlScriptSystem.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>

// Compilation fails if the tool's whole-file limit and the module's limit ever differ.
static_assert(kKelpackMaxWholeFile == XmlScriptSystem::kMaxFileBytes, "the module's own limit");

namespace {
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

constexpr size_t kPiece = 64 * 1024;

// Takes a copy so it can trim trailing spaces and upper-case it: "com1 " gives "COM1" and counts,
// while "COM0" and "COM10" do not.
bool IsDeviceStem(std::string stem)
{
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}
}  // namespace

// Reads at most limit + 1 bytes. The one byte past the limit tells an oversized file, or a device
// that never ends, apart from a file exactly at the limit. Example: with limit 10, reading 11
// bytes gives kCut, with data cut back to 10 bytes.
KelpackRead KelpackReadBytes(const char* path, std::vector<char>& data, size_t limit)
{
    data.clear();
    const FilePtr file(std::fopen(path, "rb"));
    if (!file) return KelpackRead::kFailed;
    char piece[kPiece];
    while (data.size() <= limit) {
        const size_t want = std::min(sizeof piece, limit + 1 - data.size());
        const size_t got = std::fread(piece, 1, want, file.get());
        data.insert(data.end(), piece, piece + got);
        // A short read means end of file or an error. ferror below tells the two apart, and an
        // error wins over any bytes already read.
        if (got < want) break;
    }
    if (std::ferror(file.get())) return KelpackRead::kFailed;
    if (data.size() <= limit) return KelpackRead::kWhole;
    data.resize(limit);
    return KelpackRead::kCut;
}

bool KelpackReadFile(const char* path, std::vector<char>& data, size_t limit)
{
    switch (KelpackReadBytes(path, data, limit)) {
    case KelpackRead::kWhole:
        return true;
    case KelpackRead::kCut:
        // limit >> 20 gives whole MB, so a limit of 8388608 prints 8.
        std::fprintf(stderr, "kelpack: '%s' is larger than %u MB\n", path, static_cast<unsigned>(limit >> 20));
        return false;
    case KelpackRead::kFailed:
        break;
    }
    std::fprintf(stderr, "kelpack: cannot read '%s'\n", path);
    return false;
}

bool KelpackWriteFile(const char* path, const void* data, size_t size)
{
    FilePtr file(std::fopen(path, "wb"));
    // release() before fclose keeps FilePtr from closing the stream a second time, and lets a
    // failed close count as a failed write.
    if (!file || std::fwrite(data, 1, size, file.get()) != size || std::fclose(file.release()) != 0 ||
        !KelpackIsFileOfSize(path, size)) {
        std::fprintf(stderr, "kelpack: cannot write '%s'\n", path);
        return false;
    }
    return true;
}

// Copies exactly size bytes. A source that ends early fails the read, and one that still has a
// byte after them is refused as no plain file.
bool KelpackCopyFile(const char* command, const char* from, const char* to, unsigned long long size)
{
    const FilePtr in(std::fopen(from, "rb"));
    if (!in) {
        std::fprintf(stderr, "kelpack %s: cannot open '%s'\n", command, from);
        return false;
    }
    FilePtr out(std::fopen(to, "wb"));
    if (!out) {
        std::fprintf(stderr, "kelpack %s: cannot write '%s'\n", command, to);
        return false;
    }
    char piece[kPiece];
    // A size of 0 skips the loop, leaving only the end-of-source test and the close.
    for (unsigned long long left = size; left > 0;) {
        const size_t want = static_cast<size_t>(std::min<unsigned long long>(sizeof piece, left));
        if (std::fread(piece, 1, want, in.get()) != want) {
            std::fprintf(stderr, "kelpack %s: cannot read '%s'\n", command, from);
            return false;
        }
        if (std::fwrite(piece, 1, want, out.get()) != want) {
            std::fprintf(stderr, "kelpack %s: cannot write '%s'\n", command, to);
            return false;
        }
        left -= want;
    }
    if (std::fread(piece, 1, 1, in.get()) != 0) {
        std::fprintf(stderr, "kelpack %s: '%s' is no plain file: it reads on past its size of %llu bytes\n", command,
                     from, size);
        return false;
    }
    if (std::fclose(out.release()) != 0 || !KelpackIsFileOfSize(to, size)) {
        std::fprintf(stderr, "kelpack %s: cannot write '%s'\n", command, to);
        return false;
    }
    return true;
}

// Reads the size and attributes through FindFirstFileA without opening the file; a directory never
// counts.
bool KelpackIsFileOfSize(const char* path, unsigned long long size)
{
    WIN32_FIND_DATAA found;
    const HANDLE find = FindFirstFileA(path, &found);
    if (find == INVALID_HANDLE_VALUE) return false;
    FindClose(find);
    // The size comes in two 32-bit halves, combined as high << 32 | low.
    const unsigned long long length = static_cast<unsigned long long>(found.nFileSizeHigh) << 32 | found.nFileSizeLow;
    return !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && length == size;
}

// Splits the path at '/' or a backslash and tests each part by its stem before the first '.', so
// "out/nul.txt" and "aux.tar.gz" both name a device.
bool KelpackNamesDevice(std::string_view path)
{
    while (!path.empty()) {
        const size_t end = path.find_first_of("/\\");
        const std::string_view part = path.substr(0, end);
        if (IsDeviceStem(std::string(part.substr(0, part.find('.'))))) return true;
        if (end == std::string_view::npos) break;
        path.remove_prefix(end + 1);
    }
    return false;
}
