/*
 * Reads and builds sound files for the tests. ReadWav and DecodeOgg turn WAV and Ogg Vorbis files
 * into interleaved 16-bit PCM. MakePsn, MakeOggHeaders and WithOggRate build byte images of
 * containers and headers, which their callers then cut or bend into broken files. The builders use
 * libogg's bit packer and its stream and page functions. WithOggRate edits a page in place and
 * recomputes its checksum, so only the chosen field differs.
 */
#include "sound_files.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

std::string Fixture(const char* name)
{
    // KEL_SOUND_FIXTURES is a path fixed at build time; names are joined to it with a forward
    // slash.
    return std::string(KEL_SOUND_FIXTURES) + "/" + name;
}

std::vector<char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector rather than an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<char>& bytes)
{
    // Truncates, so a scratch name reused by another case holds only the new bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

namespace {
uint32_t Le32(const char* at)
{
    uint32_t value;
    // Copies the bytes as they lie in the file; WAV fields are little-endian and read correctly
    // this way on a little-endian host.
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
    // Chunks start after the 12-byte RIFF header; each has a 4-byte id and a 4-byte size before
    // its contents.
    size_t at = 12;
    bool haveFormat = false;
    while (at + 8 <= bytes.size()) {
        const char* chunk = bytes.data() + at;
        const size_t size = Le32(chunk + 4);
        // Inside the format chunk, the channel count is at byte 10, the rate at 12 and the bits
        // per sample at 22; only 16-bit files are accepted.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && at + 24 <= bytes.size()) {
            if (Le16(chunk + 22) != 16) return false;
            pcm.channels = Le16(chunk + 10);
            pcm.rate = Le32(chunk + 12);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && haveFormat) {
            const size_t begin = at + 8;
            const size_t available = bytes.size() - begin;
            const size_t length = size == 0 || size > available ? available : size;
            // An odd trailing byte is dropped by the division.
            pcm.samples.resize(length / 2);
            std::memcpy(pcm.samples.data(), bytes.data() + begin, pcm.samples.size() * 2);
            return true;
        }
        // Chunks are padded to an even size, so a 5-byte chunk advances the position by 14 bytes.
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
    // Asks for 16-bit signed little-endian samples; a negative result marks a gap in the stream
    // and is skipped, and 0 ends the file.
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
    // The gap length is stored at byte 20, XORed with a fixed constant; the other header bytes
    // stay zero apart from the leading "OggS". Example: a gap of 777 puts the Ogg data at byte
    // 805.
    const uint32_t field = gapBytes ^ 0x43233610u;
    std::memcpy(out.data() + 20, &field, 4);
    out.insert(out.end(), gapBytes, 'x');
    out.insert(out.end(), ogg.begin(), ogg.end());
    return out;
}

namespace {
struct PacketWriter {
    oggpack_buffer bits;
    PacketWriter() { oggpack_writeinit(&bits); }
    ~PacketWriter() { oggpack_writeclear(&bits); }
    // Copying is deleted because two copies would both clear the same packer.
    PacketWriter(const PacketWriter&) = delete;
    PacketWriter& operator=(const PacketWriter&) = delete;
    void Put(unsigned long value, int count) { oggpack_write(&bits, value, count); }
    // Every Vorbis header packet starts with its type byte and the six letters "vorbis".
    void Header(unsigned char type)
    {
        Put(type, 8);
        for (const char c : std::string("vorbis")) Put(static_cast<unsigned char>(c), 8);
    }
};

void AppendPage(std::vector<char>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
}  // namespace

std::vector<char> MakeOggHeaders(int books, uint32_t entries, int serial)
{
    PacketWriter id, comment, setup;
    id.Header(1);
    id.Put(0, 32);      // version
    id.Put(2, 8);       // channels
    id.Put(48000, 32);  // rate
    // Three zero bitrate fields.
    id.Put(0, 32), id.Put(0, 32), id.Put(0, 32);
    id.Put(8, 4), id.Put(11, 4);  // block sizes 256 and 2048
    id.Put(1, 1);
    comment.Header(3);
    // An empty vendor string, no user comments, then the framing bit.
    comment.Put(0, 32), comment.Put(0, 32), comment.Put(1, 1);
    setup.Header(5);
    // The codebook count is stored less one: 255 books are written as 254.
    setup.Put(static_cast<unsigned long>(books - 1), 8);
    int length = 1;
    while ((1ul << length) < entries) ++length;
    for (int i = 0; i < books; ++i) {
        setup.Put(0x564342, 24);
        setup.Put(1, 16);  // dimensions
        setup.Put(entries, 24);
        setup.Put(1, 1);   // length-ordered: one run of `entries` codes
        setup.Put(static_cast<unsigned long>(length - 1), 5);
        int runBits = 0;
        while (entries >> runBits) ++runBits;
        setup.Put(entries, runBits);
        setup.Put(0, 4);   // no value map
    }

    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    std::vector<char> out;
    ogg_page page;
    PacketWriter* packets[] = {&id, &comment, &setup};
    // Each packet is flushed to its own page, which WithOggRate relies on for the first page; the
    // third packet marks the end of the stream.
    for (int i = 0; i < 3; ++i) {
        ogg_packet packet{};
        packet.packet = oggpack_get_buffer(&packets[i]->bits);
        packet.bytes = oggpack_bytes(&packets[i]->bits);
        packet.b_o_s = i == 0;
        packet.e_o_s = i == 2;
        packet.packetno = i;
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_flush(&stream, &page)) AppendPage(out, page);
    }
    ogg_stream_clear(&stream);
    return out;
}

std::vector<char> WithOggRate(std::vector<char> ogg, uint32_t rate)
{
    // The identification header is alone on the first page; its rate follows
    // the type, "vorbis", the version and the channel count.
    const size_t headerLength = 27 + static_cast<unsigned char>(ogg[26]);
    // The segment count at byte 26 sets the page header's length, and the lacing values after it
    // add up to the body length.
    size_t bodyLength = 0;
    for (size_t i = 27; i < headerLength; ++i) bodyLength += static_cast<unsigned char>(ogg[i]);
    // The rate sits 12 bytes into the body: the type byte, the six letters, the four-byte version
    // and the one-byte channel count.
    std::memcpy(ogg.data() + headerLength + 12, &rate, 4);
    ogg_page page{};
    page.header = reinterpret_cast<unsigned char*>(ogg.data());
    page.header_len = static_cast<long>(headerLength);
    page.body = page.header + headerLength;
    page.body_len = static_cast<long>(bodyLength);
    // Recomputes the page CRC over the edited bytes and writes it into the vector's header bytes;
    // without it the page would fail its checksum.
    ogg_page_checksum_set(&page);
    return ogg;
}
