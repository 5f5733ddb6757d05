#include "services/OggDecoder.h"

#include "services/VorbisSetupCheck.h"

#include <cstring>
#include <string_view>

namespace {

size_t ReadSource(void* data, size_t size, size_t count, void* source)
{
    return std::fread(data, size, count, static_cast<OggDecoder::Source*>(source)->file);
}

int SeekSource(void* source, ogg_int64_t offset, int whence)
{
    auto* s = static_cast<OggDecoder::Source*>(source);
    if (whence == SEEK_SET) offset += s->base;
    if (offset > 0x7FFFFFFF || offset < -0x7FFFFFFF) return -1;
    return std::fseek(s->file, static_cast<long>(offset), whence);
}

long TellSource(void* source)
{
    auto* s = static_cast<OggDecoder::Source*>(source);
    const long position = std::ftell(s->file);
    return position < 0 ? position : position - s->base;
}

// The decoder closes the file itself (ov_clear would otherwise close it twice).
const ov_callbacks kCallbacks = {&ReadSource, &SeekSource, nullptr, &TellSource};

bool IsContainer(const char* path)
{
    const std::string_view name(path);
    return name.size() >= 4 && _stricmp(path + name.size() - 4, ".psn") == 0;
}

// libvorbis sizes stack arrays in codebook setup from header values (up to
// 64 MB for a crafted file of a few hundred bytes). That setup runs once per
// stream, on the first seek or read, so it is done here on a thread whose stack
// can take it; later reads and rewinds reuse the books and stay shallow.
constexpr SIZE_T kSetupStack = 80u << 20;

struct SetupJob {
    OggVorbis_File* vorbis;
    void* source;
    bool ok = false;
};

DWORD WINAPI RunSetup(void* param)
{
    auto* job = static_cast<SetupJob*>(param);
    if (ov_open_callbacks(job->source, job->vorbis, nullptr, 0, kCallbacks) != 0) return 0;
    // Every link of a chained file gets its books now: seeking to a link's
    // first sample sets its decoder up.
    ogg_int64_t start = 0;
    const long links = ov_streams(job->vorbis);
    bool ok = ov_seekable(job->vorbis) != 0;
    for (long link = 0; ok && link < links; ++link) {
        ok = ov_pcm_seek(job->vorbis, start) == 0;
        start += ov_pcm_total(job->vorbis, link);
    }
    if (!ok) {
        ov_clear(job->vorbis);
        return 0;
    }
    job->ok = true;
    return 0;
}

bool OpenOnLargeStack(OggVorbis_File* vorbis, void* source)
{
    SetupJob job{vorbis, source};
    HANDLE thread = CreateThread(nullptr, kSetupStack, &RunSetup, &job, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread) return false;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return job.ok;
}

}  // namespace

OggDecoder::~OggDecoder()
{
    Close();
}

bool OggDecoder::Open(const char* path, SoundFormat& format)
{
    Close();
    if (!path) return false;
    source_.file = std::fopen(path, "rb");
    if (!source_.file || !FindStream(path) || !SetupFits() || !OpenOnLargeStack(&vorbis_, &source_)) {
        Close();
        return false;
    }
    open_ = true;
    const vorbis_info* info = ov_info(&vorbis_, -1);
    const ogg_int64_t frames = ov_pcm_total(&vorbis_, -1);
    if (!info || frames < 0 || frames * info->channels * 2 > 0xFFFFFFFF) {
        Close();
        return false;
    }
    SoundFormat result(static_cast<WAVEFORMATEX*>(GlobalAlloc(GPTR, sizeof(WAVEFORMATEX))));
    if (!result) {
        Close();
        return false;
    }
    result->wFormatTag = WAVE_FORMAT_PCM;
    result->nChannels = static_cast<WORD>(info->channels);
    result->nSamplesPerSec = static_cast<DWORD>(info->rate);
    result->wBitsPerSample = 16;
    result->nBlockAlign = static_cast<WORD>(info->channels * 2);
    result->nAvgBytesPerSec = result->nBlockAlign * result->nSamplesPerSec;
    result->cbSize = 0;
    if (!Accept(*result)) {
        Close();
        return false;
    }
    size_ = static_cast<DWORD>(frames * info->channels * 2);
    format = std::move(result);
    return true;
}

bool OggDecoder::FindStream(const char* path)
{
    if (!IsContainer(path)) return true;
    unsigned char header[kPsnHeaderSize];
    if (std::fread(header, 1, sizeof(header), source_.file) != sizeof(header)) return false;
    const DWORD field = header[kPsnOffsetField] | header[kPsnOffsetField + 1] << 8 |
                        header[kPsnOffsetField + 2] << 16 | static_cast<DWORD>(header[kPsnOffsetField + 3]) << 24;
    const DWORD offset = field ^ kPsnKey;
    if (offset > 0x7FFFFFFF - kPsnHeaderSize) return false;
    source_.base = kPsnHeaderSize + static_cast<long>(offset);
    return std::fseek(source_.file, source_.base, SEEK_SET) == 0;
}

bool OggDecoder::SetupFits()
{
    return VorbisSetupFits(source_.file) && std::fseek(source_.file, source_.base, SEEK_SET) == 0;
}

void OggDecoder::Close()
{
    if (open_) ov_clear(&vorbis_);
    open_ = false;
    if (source_.file) std::fclose(source_.file);
    source_ = {};
    size_ = 0;
}

bool OggDecoder::Reset()
{
    if (!open_ || !ov_seekable(&vorbis_)) return false;
    return ov_pcm_seek(&vorbis_, 0) == 0;
}

bool OggDecoder::Read(DWORD maxBytes, BYTE* buffer, DWORD* bytesRead)
{
    *bytesRead = 0;
    if (!open_) return false;
    int bitstream = 0;
    // A hole (lost or corrupt pages) is reported once and decoding goes on
    // behind it.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const long got = ov_read(&vorbis_, reinterpret_cast<char*>(buffer), static_cast<int>(maxBytes), 0, 2, 1,
                                 &bitstream);
        if (got == OV_HOLE) continue;
        if (got < 0) return false;
        *bytesRead = static_cast<DWORD>(got);
        return true;
    }
    return false;
}
