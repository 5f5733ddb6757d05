#pragma once
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>

#include <memory>
#include <string>

// Frees a format that a decoder allocated with GlobalAlloc.
struct SoundFormatFree {
    void operator()(WAVEFORMATEX* format) const { GlobalFree(format); }
};
using SoundFormat = std::unique_ptr<WAVEFORMATEX, SoundFormatFree>;

// Why a secondary buffer would not play the format, empty when it does: it
// plays 8- or 16-bit PCM, mono or stereo, at 100 Hz to 192 kHz, with a
// consistent frame size. Anything else is refused at open: Wine's mixer
// divides by the rate ratio, and an absurd rate (10 MHz) takes the host down
// on the first play instead of failing the load.
std::string FormatRefusal(const WAVEFORMATEX& format);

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
    // Why the last Open failed, when the file's format is the reason; else empty.
    const std::string& Refusal() const { return refusal_; }

protected:
    // Keeps why format is refused; true when it plays.
    bool Accept(const WAVEFORMATEX& format)
    {
        refusal_ = FormatRefusal(format);
        return refusal_.empty();
    }

private:
    std::string refusal_;
};
