#pragma once
#include "services/SoundDecoder.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>

// Ogg Vorbis files (and ".psn" containers holding one) through vorbisfile,
// always producing 16-bit signed little-endian PCM.
class OggDecoder : public SoundDecoder {
public:
    OggDecoder() = default;
    ~OggDecoder() override;
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    bool Open(const char* path, SoundFormat& format) override;
    void Close() override;
    bool Reset() override;
    bool Read(DWORD maxBytes, BYTE* buffer, DWORD* bytesRead) override;
    DWORD Size() const override { return size_; }

    // The key that hides the Ogg stream's offset in a ".psn" header.
    static constexpr DWORD kPsnKey = 0x43233610;
    static constexpr long kPsnHeaderSize = 28;
    static constexpr long kPsnOffsetField = 20;

    // The open file with the offset where the Ogg stream begins; vorbisfile sees
    // positions relative to that start.
    struct Source {
        FILE* file = nullptr;
        long base = 0;
    };

private:
    // Positions the file at the Ogg stream (behind a ".psn" header when the name
    // says so).
    bool FindStream(const char* path);
    // Refuses codebooks libvorbis could not allocate (and would not survive),
    // then returns to the stream's start.
    bool SetupFits();

    Source source_;
    OggVorbis_File vorbis_{};
    bool open_ = false;
    DWORD size_ = 0;
};
