/*
 * Decides whether a WAVE format header can be played and, if not, says why in one sentence. The
 * checks run in a fixed order and the first failing one writes the text, so a header with several
 * faults names only the earliest; TagName adds a readable name to a refused format tag.
 */
#include "services/SoundDecoder.h"

#include <cstdio>

namespace {

// Names of the compressed formats WAV files are met in.
const char* TagName(WORD tag)
{
    switch (tag) {
    case WAVE_FORMAT_ADPCM: return "MS-ADPCM";
    case WAVE_FORMAT_IEEE_FLOAT: return "IEEE float";
    case WAVE_FORMAT_ALAW: return "A-law";
    case WAVE_FORMAT_MULAW: return "mu-law";
    case WAVE_FORMAT_IMA_ADPCM: return "IMA ADPCM";
    case WAVE_FORMAT_GSM610: return "GSM 6.10";
    case WAVE_FORMAT_MPEGLAYER3: return "MPEG layer 3";
    case WAVE_FORMAT_EXTENSIBLE: return "extensible";
    default: return "unknown";
    }
}

} // namespace

std::string FormatRefusal(const WAVEFORMATEX& format)
{
    constexpr DWORD kMinRate = 100, kMaxRate = 192000;
    char why[160];
    if (format.wFormatTag != WAVE_FORMAT_PCM) {
        std::snprintf(why, sizeof why, "format tag %u (%s) is not PCM: only 8 or 16-bit PCM plays", format.wFormatTag,
                      TagName(format.wFormatTag));
    } else if (format.nChannels != 1 && format.nChannels != 2) {
        std::snprintf(why, sizeof why, "%u channels: only mono and stereo play", format.nChannels);
    } else if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16) {
        std::snprintf(why, sizeof why, "%u bits per sample: only 8 and 16 play", format.wBitsPerSample);
    } else if (format.nBlockAlign != format.nChannels * format.wBitsPerSample / 8) {
        std::snprintf(why, sizeof why, "block align %u does not match %u channels of %u bits", format.nBlockAlign,
                      format.nChannels, format.wBitsPerSample);
    } else if (format.nSamplesPerSec < kMinRate || format.nSamplesPerSec > kMaxRate) {
        std::snprintf(why, sizeof why, "rate %lu Hz is outside 100 Hz to 192 kHz",
                      static_cast<unsigned long>(format.nSamplesPerSec));
    } else {
        // Empty means playable; Accept tests for exactly this.
        return std::string();
    }
    return why;
}
