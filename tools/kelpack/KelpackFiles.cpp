#include "tools/kelpack/Kelpack.h"

#include <cstdio>
#include <memory>

namespace {
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

bool KelpackReadFile(const char* path, std::vector<char>& data)
{
    const FilePtr file(std::fopen(path, "rb"));
    if (!file) {
        std::fprintf(stderr, "kelpack: cannot open '%s'\n", path);
        return false;
    }
    data.clear();
    char chunk[64 * 1024];
    for (size_t got; (got = std::fread(chunk, 1, sizeof(chunk), file.get())) > 0;) data.insert(data.end(), chunk, chunk + got);
    if (std::ferror(file.get())) {
        std::fprintf(stderr, "kelpack: cannot read '%s'\n", path);
        return false;
    }
    return true;
}

bool KelpackWriteFile(const char* path, const void* data, size_t size)
{
    FilePtr file(std::fopen(path, "wb"));
    if (!file || std::fwrite(data, 1, size, file.get()) != size || std::fclose(file.release()) != 0) {
        std::fprintf(stderr, "kelpack: cannot write '%s'\n", path);
        return false;
    }
    return true;
}
