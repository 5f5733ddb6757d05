#include "services/WaveDecoder.h"

#include <cstring>

WaveDecoder::~WaveDecoder()
{
    Close();
}

bool WaveDecoder::Open(const char* path, SoundFormat& format)
{
    Close();
    if (!path) return false;
    file_ = mmioOpenA(const_cast<char*>(path), nullptr, MMIO_ALLOCBUF | MMIO_READ);
    if (!file_) return false;
    if (!ReadFormat(format)) {
        Close();
        return false;
    }
    return true;
}

bool WaveDecoder::ReadFormat(SoundFormat& format)
{
    if (mmioDescend(file_, &riff_, nullptr, 0) != MMSYSERR_NOERROR) return false;
    if (riff_.ckid != FOURCC_RIFF || riff_.fccType != mmioFOURCC('W', 'A', 'V', 'E')) return false;

    MMCKINFO chunk{};
    chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
    if (mmioDescend(file_, &chunk, &riff_, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return false;
    if (chunk.cksize < sizeof(PCMWAVEFORMAT)) return false;

    PCMWAVEFORMAT pcm{};
    if (mmioRead(file_, reinterpret_cast<HPSTR>(&pcm), sizeof(pcm)) != sizeof(pcm)) return false;
    WAVEFORMATEX declared{};
    std::memcpy(&declared, &pcm, sizeof(pcm));
    if (!IsPlayableFormat(declared)) return false;

    SoundFormat result(static_cast<WAVEFORMATEX*>(GlobalAlloc(GPTR, sizeof(WAVEFORMATEX))));
    if (!result) return false;
    *result = declared;
    // Derived from the checked fields: the mixer trusts it.
    result->nAvgBytesPerSec = declared.nSamplesPerSec * declared.nBlockAlign;
    if (mmioAscend(file_, &chunk, 0) != MMSYSERR_NOERROR) return false;
    format = std::move(result);
    return true;
}

void WaveDecoder::Close()
{
    if (file_) mmioClose(file_, 0);
    file_ = nullptr;
    size_ = 0;
    remaining_ = 0;
}

bool WaveDecoder::Reset()
{
    if (!file_) return false;
    if (mmioSeek(file_, static_cast<LONG>(riff_.dwDataOffset + sizeof(FOURCC)), SEEK_SET) == -1) return false;
    MMCKINFO data{};
    data.ckid = mmioFOURCC('d', 'a', 't', 'a');
    if (mmioDescend(file_, &data, &riff_, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return false;
    size_ = data.cksize;
    remaining_ = data.cksize;
    return true;
}

bool WaveDecoder::Read(DWORD maxBytes, BYTE* buffer, DWORD* bytesRead)
{
    *bytesRead = 0;
    if (!file_) return false;
    MMIOINFO info{};
    if (mmioGetInfo(file_, &info, 0) != MMSYSERR_NOERROR) return false;
    DWORD wanted = maxBytes < remaining_ ? maxBytes : remaining_;
    DWORD copied = 0;
    bool ok = true;
    while (copied < wanted) {
        if (info.pchNext == info.pchEndRead) {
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
    mmioSetInfo(file_, &info, 0);
    remaining_ -= copied;
    *bytesRead = copied;
    return ok || copied > 0;
}
