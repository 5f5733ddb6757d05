#include "sound_files.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

std::string Fixture(const char* name)
{
    return std::string(KEL_SOUND_FIXTURES) + "/" + name;
}

std::vector<char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

namespace {
uint32_t Le32(const char* at)
{
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}
uint16_t Le16(const char* at)
{
    uint16_t value;
    std::memcpy(&value, at, 2);
    return value;
}
}  // namespace

bool ReadWav(const std::string& path, Pcm& pcm)
{
    const std::vector<char> bytes = ReadBytes(path);
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return false;
    size_t at = 12;
    bool haveFormat = false;
    while (at + 8 <= bytes.size()) {
        const char* chunk = bytes.data() + at;
        const size_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && at + 24 <= bytes.size()) {
            if (Le16(chunk + 22) != 16) return false;
            pcm.channels = Le16(chunk + 10);
            pcm.rate = Le32(chunk + 12);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && haveFormat) {
            const size_t begin = at + 8;
            const size_t available = bytes.size() - begin;
            const size_t length = size == 0 || size > available ? available : size;
            pcm.samples.resize(length / 2);
            std::memcpy(pcm.samples.data(), bytes.data() + begin, pcm.samples.size() * 2);
            return true;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

bool DecodeOgg(const std::string& path, Pcm& pcm)
{
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return false;
    const vorbis_info* info = ov_info(&file, -1);
    pcm.rate = static_cast<unsigned>(info->rate);
    pcm.channels = static_cast<unsigned>(info->channels);
    pcm.samples.clear();
    char buffer[4096];
    int link = 0;
    long got;
    while ((got = ov_read(&file, buffer, sizeof(buffer), 0, 2, 1, &link)) != 0) {
        if (got < 0) continue;
        const size_t old = pcm.samples.size();
        pcm.samples.resize(old + static_cast<size_t>(got) / 2);
        std::memcpy(pcm.samples.data() + old, buffer, static_cast<size_t>(got));
    }
    ov_clear(&file);
    return true;
}

std::vector<char> MakePsn(const std::vector<char>& ogg, uint32_t gapBytes)
{
    std::vector<char> out(28, 0);
    std::memcpy(out.data(), "OggS", 4);
    const uint32_t field = gapBytes ^ 0x43233610u;
    std::memcpy(out.data() + 20, &field, 4);
    out.insert(out.end(), gapBytes, 'x');
    out.insert(out.end(), ogg.begin(), ogg.end());
    return out;
}
