/*
 * Reads PCM RIFF/WAVE files through the Windows multimedia file functions. Open descends into the
 * outer RIFF chunk, keeps it in riff_, and turns the "fmt " chunk into a newly allocated
 * WAVEFORMATEX. Reset finds the "data" chunk, seeks to its start and sets size_ and remaining_ to
 * its length. Read then copies straight out of the handle's own I/O buffer, never past that
 * length. Reset and Read rely on riff_ from a successful Open, and Close runs on each Open and in
 * the destructor so no handle is left behind.
 */
#include "services/WaveDecoder.h"

#include "services/RiffChunks.h"

#include <algorithm>
#include <cstring>

WaveDecoder::~WaveDecoder()
{
    Close();
}

bool WaveDecoder::Open(const char* path, SoundFormat& format)
{
    // Closing first means a reopened decoder drops the old handle and counters before anything can
    // fail.
    Close();
    if (!path) return false;
    // MMIO_ALLOCBUF gives the handle an I/O buffer, which Read reaches directly through
    // mmioGetInfo and mmioAdvance.
    file_ = mmioOpenA(const_cast<char*>(path), nullptr, MMIO_ALLOCBUF | MMIO_READ);
    if (!file_) return false;
    // A refused format closes the handle, so file_ is null and later Reset and Read calls return
    // false.
    if (!ReadFormat(format)) {
        Close();
        return false;
    }
    return true;
}

bool WaveDecoder::ReadFormat(SoundFormat& format)
{
    // With no parent and no flags this enters the chunk at the file's start; riff_ keeps its data
    // offset and size, which bound every later chunk search.
    if (mmioDescend(file_, &riff_, nullptr, 0) != MMSYSERR_NOERROR) return false;
    if (riff_.ckid != FOURCC_RIFF || riff_.fccType != mmioFOURCC('W', 'A', 'V', 'E')) return false;

    RiffChunkPlace chunk;
    // The chunk must hold at least the PCM fields; a longer fmt chunk is read only for its first
    // sizeof(PCMWAVEFORMAT) bytes.
    if (!FindChunk("fmt ", chunk) || chunk.size < sizeof(PCMWAVEFORMAT)) return false;
    PCMWAVEFORMAT pcm{};
    if (mmioSeek(file_, static_cast<LONG>(chunk.dataOffset), SEEK_SET) == -1 ||
        mmioRead(file_, reinterpret_cast<HPSTR>(&pcm), sizeof(pcm)) != sizeof(pcm))
        return false;
    WAVEFORMATEX declared{};
    // The zeroed WAVEFORMATEX receives only the PCM fields, so cbSize stays 0 whatever the file
    // holds after them.
    std::memcpy(&declared, &pcm, sizeof(pcm));
    if (!Accept(declared)) return false;

    // GPTR memory comes zeroed and fixed; a failed allocation ends the open.
    SoundFormat result(static_cast<WAVEFORMATEX*>(GlobalAlloc(GPTR, sizeof(WAVEFORMATEX))));
    if (!result) return false;
    *result = declared;
    // Derived from the checked fields: the mixer trusts it.
    result->nAvgBytesPerSec = declared.nSamplesPerSec * declared.nBlockAlign;
    // format is assigned only on success, so a failed Open leaves the caller's value untouched.
    format = std::move(result);
    return true;
}

// The system's own chunk search (mmioDescend with MMIO_FINDCHUNK) follows a
// chunk size that wraps backwards for ever; this walk only moves forward.
bool WaveDecoder::FindChunk(const char id[4], RiffChunkPlace& place)
{
    // Seeking to the end yields the file size; the position it leaves does not matter because each
    // header read seeks first.
    const LONG fileSize = mmioSeek(file_, 0, SEEK_END);
    if (fileSize == -1) return false;
    // The chunk list starts after the RIFF form type: with dwDataOffset 8 the first header sits at
    // offset 12.
    const uint64_t first = riff_.dwDataOffset + sizeof(FOURCC);
    // Sums in 64 bits so that a huge cksize cannot wrap; with dwDataOffset 8, cksize 0xFFFFFFFF
    // and a 1000-byte file, end is 1000.
    const uint64_t end = std::min<uint64_t>(uint64_t{riff_.dwDataOffset} + riff_.cksize, static_cast<uint64_t>(fileSize));
    // Reads the 8-byte header (id and size) at an offset; a failed seek or short read gives false.
    auto read = [this](uint32_t offset, unsigned char header[8]) {
        return mmioSeek(file_, static_cast<LONG>(offset), SEEK_SET) != -1 &&
               mmioRead(file_, reinterpret_cast<HPSTR>(header), 8) == 8;
    };
    return FindRiffChunk(read, first, end, id, place);
}

void WaveDecoder::Close()
{
    if (file_) mmioClose(file_, 0);
    file_ = nullptr;
    // Zeroed counters make Size report 0 and Read return no bytes until the next Reset.
    size_ = 0;
    remaining_ = 0;
}

bool WaveDecoder::Reset()
{
    RiffChunkPlace data;
    // Reset always searches again, so it also rewinds playback to the start of the data.
    if (!file_ || !FindChunk("data", data)) return false;
    if (mmioSeek(file_, static_cast<LONG>(data.dataOffset), SEEK_SET) == -1) return false;
    // size_ and remaining_ both start at the data chunk's length; Read only ever lowers
    // remaining_.
    size_ = data.size;
    remaining_ = data.size;
    return true;
}

bool WaveDecoder::Read(DWORD maxBytes, BYTE* buffer, DWORD* bytesRead)
{
    *bytesRead = 0;
    if (!file_) return false;
    MMIOINFO info{};
    // The buffer pointers taken here must go back through mmioSetInfo before any other mmio call
    // on this handle.
    if (mmioGetInfo(file_, &info, 0) != MMSYSERR_NOERROR) return false;
    // Never more than the data chunk still holds: maxBytes 4096 with 1000 remaining gives wanted
    // 1000.
    DWORD wanted = maxBytes < remaining_ ? maxBytes : remaining_;
    DWORD copied = 0;
    bool ok = true;
    while (copied < wanted) {
        if (info.pchNext == info.pchEndRead) {
            // An advance that brings no new bytes means end of file or a read error, so the loop
            // stops with what it has.
            if (mmioAdvance(file_, &info, MMIO_READ) != MMSYSERR_NOERROR || info.pchNext == info.pchEndRead) {
                ok = false;
                break;
            }
        }
        const DWORD available = static_cast<DWORD>(info.pchEndRead - info.pchNext);
        const DWORD piece = available < wanted - copied ? available : wanted - copied;
        std::memcpy(buffer + copied, info.pchNext, piece);
        info.pchNext += piece;
        copied += piece;
    }
    // Hands the moved pchNext back so the next Read or seek starts after the copied bytes.
    mmioSetInfo(file_, &info, 0);
    remaining_ -= copied;
    *bytesRead = copied;
    // A partial read counts as success; with remaining_ at 0 the loop never runs and the call
    // returns true with 0 bytes.
    return ok || copied > 0;
}
