#pragma once
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>

#include <memory>

// Frees a format that a decoder allocated with GlobalAlloc.
struct SoundFormatFree {
    void operator()(WAVEFORMATEX* format) const { GlobalFree(format); }
};
using SoundFormat = std::unique_ptr<WAVEFORMATEX, SoundFormatFree>;

// A source of PCM frames for a StreamSound.
class SoundDecoder {
public:
    virtual ~SoundDecoder() = default;
    // Opens the file and hands out its PCM format (allocated with GlobalAlloc).
    virtual bool Open(const char* path, SoundFormat& format) = 0;
    virtual void Close() = 0;
    // Back to the first sample; false if impossible.
    virtual bool Reset() = 0;
    // Copies up to maxBytes of PCM; false (and 0 bytes) on a decoding error.
    virtual bool Read(DWORD maxBytes, BYTE* buffer, DWORD* bytesRead) = 0;
    // Total PCM bytes of the file.
    virtual DWORD Size() const = 0;
};
