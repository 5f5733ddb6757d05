/*
 * Declares the WAVE decoder behind the SoundDecoder interface: Open reads the format, Reset places
 * it at the data chunk, Read streams that chunk and Size reports its length from the last Reset.
 * Copying is deleted because the object owns the mmio handle that Close releases.
 */
#pragma once
#include "services/RiffChunks.h"
#include "services/SoundDecoder.h"

#include <mmsystem.h>

// RIFF/WAVE files through the multimedia file functions.
class WaveDecoder : public SoundDecoder {
public:
    WaveDecoder() = default;
    ~WaveDecoder() override;
    WaveDecoder(const WaveDecoder&) = delete;
    WaveDecoder& operator=(const WaveDecoder&) = delete;

    bool Open(const char* path, SoundFormat& format) override;
    void Close() override;
    bool Reset() override;
    bool Read(DWORD maxBytes, BYTE* buffer, DWORD* bytesRead) override;
    DWORD Size() const override { return size_; }

private:
    bool ReadFormat(SoundFormat& format);
    bool FindChunk(const char id[4], RiffChunkPlace& place);

    HMMIO file_ = nullptr;
    MMCKINFO riff_{};
    DWORD size_ = 0;
    DWORD remaining_ = 0;
};
