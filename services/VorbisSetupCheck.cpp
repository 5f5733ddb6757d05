#include "services/VorbisSetupCheck.h"

#include <ogg/ogg.h>

#include <cstring>
#include <map>
#include <memory>

namespace {

constexpr long kBookSync = 0x564342;
// Per entry, what book set-up allocates: the length list, the code words, the
// sort and decode indexes, the code lengths and the pointer array on the stack.
constexpr unsigned long long kBytesPerEntry = 24;
// Logical streams whose headers may be read at once (multiplexed files).
constexpr size_t kOpenLinks = 16;

int ILog(unsigned long v)
{
    int bits = 0;
    for (; v; v >>= 1) ++bits;
    return bits;
}

// The greatest v with v^dim <= entries: the column count of a lattice book.
unsigned long long LatticeValues(long entries, long dim)
{
    if (entries < 1 || dim < 1) return 0;
    auto fits = [&](unsigned long long v) {
        unsigned long long acc = 1;
        for (long i = 0; i < dim; ++i) {
            acc *= v;
            if (acc > static_cast<unsigned long long>(entries)) return false;
        }
        return true;
    };
    unsigned long long low = 1, high = static_cast<unsigned long long>(entries);
    while (low < high) {
        const unsigned long long mid = (low + high + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

long BitsLeft(oggpack_buffer* reader)
{
    return (reader->storage - oggpack_bytes(reader)) * 8;
}

// Reads one codebook as libvorbis does and adds its cost; false where libvorbis
// would refuse it too.
bool AddBookCost(oggpack_buffer* reader, unsigned long long& cost)
{
    if (oggpack_read(reader, 24) != kBookSync) return false;
    const long dim = oggpack_read(reader, 16);
    const long entries = oggpack_read(reader, 24);
    if (dim < 0 || entries < 0 || ILog(dim) + ILog(entries) > 24) return false;
    switch (oggpack_read(reader, 1)) {
    case 0: {
        const long unused = oggpack_read(reader, 1);
        if (unused < 0 || entries * (unused ? 1 : 5) > BitsLeft(reader)) return false;
        for (long i = 0; i < entries; ++i)
            if (!unused || oggpack_read(reader, 1) == 1) oggpack_adv(reader, 5);
        break;
    }
    case 1: {
        long length = oggpack_read(reader, 5) + 1;
        if (length == 0) return false;
        for (long i = 0; i < entries; ++length) {
            const long run = oggpack_read(reader, ILog(static_cast<unsigned long>(entries - i)));
            if (run < 0 || length > 32 || run > entries - i || (run > 0 && ((run - 1) >> (length - 1)) > 1))
                return false;
            i += run;
        }
        break;
    }
    default:
        return false;
    }
    if (oggpack_bits(reader) > reader->storage * 8) return false;
    cost += static_cast<unsigned long long>(entries) * (kBytesPerEntry + 4u * dim);
    const long map = oggpack_read(reader, 4);
    if (map == 1 || map == 2) {
        oggpack_adv(reader, 64);
        const long quantBits = oggpack_read(reader, 4) + 1;
        if (oggpack_read(reader, 1) < 0) return false;
        const unsigned long long values =
            map == 1 ? LatticeValues(entries, dim) : static_cast<unsigned long long>(entries) * dim;
        if (values * quantBits > static_cast<unsigned long long>(BitsLeft(reader))) return false;
        oggpack_adv(reader, static_cast<int>(values * quantBits));
        cost += values * 4;
    } else if (map != 0) {
        return false;
    }
    return true;
}

// The header packets of one logical stream until its setup header is read.
struct LinkHeaders {
    ogg_stream_state stream{};
    int packets = 0;
    explicit LinkHeaders(int serial) { ogg_stream_init(&stream, serial); }
    ~LinkHeaders() { ogg_stream_clear(&stream); }
    LinkHeaders(const LinkHeaders&) = delete;
    LinkHeaders& operator=(const LinkHeaders&) = delete;
};

struct SyncState {
    ogg_sync_state sync{};
    SyncState() { ogg_sync_init(&sync); }
    ~SyncState() { ogg_sync_clear(&sync); }
    SyncState(const SyncState&) = delete;
    SyncState& operator=(const SyncState&) = delete;
};

bool IsVorbisHeader(const ogg_packet& packet, unsigned char type)
{
    return packet.bytes >= 7 && packet.packet[0] == type && std::memcmp(packet.packet + 1, "vorbis", 6) == 0;
}

}  // namespace

unsigned long long VorbisSetupCost(const unsigned char* packet, long bytes)
{
    if (bytes < 8) return kVorbisSetupRefused;
    oggpack_buffer reader;
    oggpack_readinit(&reader, const_cast<unsigned char*>(packet) + 7, static_cast<int>(bytes - 7));
    const long books = oggpack_read(&reader, 8) + 1;
    unsigned long long total = 0;
    for (long i = 0; i < books; ++i)
        if (!AddBookCost(&reader, total)) return kVorbisSetupRefused;
    return total;
}

bool VorbisSetupFits(std::FILE* file, unsigned long budget)
{
    SyncState state;
    // Streams whose headers are still being read, by serial number; a link
    // leaves once its setup header is counted.
    std::map<int, std::unique_ptr<LinkHeaders>> links;
    unsigned long long total = 0;
    for (;;) {
        constexpr long kChunk = 64 * 1024;
        char* buffer = ogg_sync_buffer(&state.sync, kChunk);
        if (!buffer) return false;
        const size_t got = std::fread(buffer, 1, kChunk, file);
        if (got == 0) return true;
        ogg_sync_wrote(&state.sync, static_cast<long>(got));
        ogg_page page;
        for (int result; (result = ogg_sync_pageout(&state.sync, &page)) != 0;) {
            if (result < 0) continue;  // bytes skipped to the next page
            const int serial = ogg_page_serialno(&page);
            if (ogg_page_bos(&page)) {
                // Each stream state holds buffers: a flood of beginnings
                // whose headers never end is no sound.
                if (links.size() >= kOpenLinks) return false;
                links[serial] = std::make_unique<LinkHeaders>(serial);
            }
            const auto link = links.find(serial);
            if (link == links.end()) continue;
            LinkHeaders& headers = *link->second;
            if (ogg_stream_pagein(&headers.stream, &page) != 0) continue;
            ogg_packet packet;
            bool done = false;
            while (!done && ogg_stream_packetout(&headers.stream, &packet) == 1) {
                ++headers.packets;
                if (headers.packets == 1 && !IsVorbisHeader(packet, 1)) done = true;
                if (headers.packets == 3) {
                    if (IsVorbisHeader(packet, 5)) {
                        const unsigned long long cost = VorbisSetupCost(packet.packet, packet.bytes);
                        if (cost > budget - total) return false;
                        total += cost;
                    }
                    done = true;
                }
            }
            if (done) links.erase(link);
        }
    }
}
