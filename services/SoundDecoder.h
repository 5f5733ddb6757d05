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

// What a secondary buffer really plays: 8- or 16-bit PCM, mono or stereo, at
// 100 Hz to 192 kHz, with a consistent frame size. Anything else is refused at
// open: Wine's mixer divides by the rate ratio, and an absurd rate (10 MHz)
// takes the host down on the first play instead of failing the load.
inline bool IsPlayableFormat(const WAVEFORMATEX& format)
{
    constexpr DWORD kMinRate = 100, kMaxRate = 192000;
    return format.wFormatTag == WAVE_FORMAT_PCM && (format.nChannels == 1 || format.nChannels == 2) &&
           (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) &&
           format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8 && format.nSamplesPerSec >= kMinRate &&
           format.nSamplesPerSec <= kMaxRate;
}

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
