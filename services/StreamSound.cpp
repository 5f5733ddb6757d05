/*
 * Plays one sound file through a DirectSound buffer fed by a decoder chosen from the file's first
 * bytes. Open sizes the buffer and fills it once. Play either lets a short file play straight from
 * that buffer or starts the multimedia timer, whose OnTimer ticks track the play cursor in frames,
 * refill the ring behind it, loop or pad the end with silence, and rewind when playback has ended.
 * The first error code is kept and stops the tick's work.
 */
#include "services/StreamSound.h"

#include "services/OggDecoder.h"
#include "services/WaveDecoder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

static_assert(sizeof(DSBUFFERDESC) == 36);

// DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY | DSBCAPS_STATIC
constexpr DWORD kBufferFlags = 0x000100A2;
constexpr UINT kDrainPeriod = 10;

// The decoder for the file's first bytes, or null.
std::unique_ptr<SoundDecoder> ChooseDecoder(const char* path)
{
    // Only the first 12 bytes are examined: RIFF at offset 0 and WAVE at offset 8 for a wave file,
    // OggS at offset 0 for Ogg.
    FILE* file = std::fopen(path, "rb");
    if (!file) return nullptr;
    char head[12] = {};
    const size_t got = std::fread(head, 1, sizeof(head), file);
    std::fclose(file);
    if (got >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
        return std::make_unique<WaveDecoder>();
    if (got >= 4 && std::memcmp(head, "OggS", 4) == 0) return std::make_unique<OggDecoder>();
    return nullptr;
}

}  // namespace

StreamSound::StreamSound(IDirectSound* device, long volume, bool mute)
    : device_(device), volume_(volume), mute_(mute)
{
}

StreamSound::~StreamSound()
{
    // A tick in progress may restart the timer (the switch to draining); the
    // closing flag keeps it from doing so again once the first Stop waited for it.
    closing_ = true;
    CKelMMTimer::Stop();
    CKelMMTimer::Stop();
    StopBuffer();
}

// compare_exchange keeps only the first code ever set; returning false lets callers write return
// Fail(code).
bool StreamSound::Fail(DWORD code)
{
    DWORD none = 0;
    error_.compare_exchange_strong(none, code);
    return false;
}

std::string StreamSound::FileFault() const
{
    switch (error_) {
    case kNoDecoder: return "the file is missing, or neither a RIFF/WAVE nor an Ogg file";
    case kOpenFailed:
        return decoder_ && !decoder_->Refusal().empty() ? decoder_->Refusal() : "its header cannot be read";
    case kResetFailed: return "it has no sound data to start from";
    case kDecoderShort: return "it holds less sound than its header says";
    default: return std::string();
    }
}

bool StreamSound::Load(const char* path)
{
    if (Open(path)) return true;
    // A sound that failed to load cannot be played.
    buffer_.Reset();
    return false;
}

bool StreamSound::Open(const char* path)
{
    if (!path || !*path) return Fail(kNoDecoder);
    decoder_ = ChooseDecoder(path);
    if (!decoder_) return Fail(kNoDecoder);
    if (!decoder_->Open(path, format_)) return Fail(kOpenFailed);
    if (!decoder_->Reset()) return Fail(kResetFailed);
    const DWORD align = format_->nBlockAlign;
    // Example: 100000 PCM bytes of 16-bit stereo (align 4) give 25000 frames and a one-shot buffer
    // of 25000 frames; 44100 frames or more cap the buffer and make the sound stream.
    total_ = decoder_->Size() / align;
    bufferFrames_ = total_ < kMaxBufferFrames ? total_ : kMaxBufferFrames;

    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = kBufferFlags;
    desc.dwBufferBytes = bufferFrames_ * align;
    desc.lpwfxFormat = format_.get();
    if (!device_ || FAILED(device_->CreateSoundBuffer(&desc, buffer_.ReleaseAndGetAddressOf(), nullptr)))
        return Fail(kBufferFailed);
    // The first fill covers the whole buffer; getting fewer frames means the decoder holds less
    // than it declared.
    if (Refill(bufferFrames_) < bufferFrames_) return Fail(kDecoderShort);
    // Refill may have recorded a lock or unlock failure without returning a short count.
    return error_ == 0;
}

bool StreamSound::Play(bool loop)
{
    if (!buffer_) return Fail(kNoBuffer);
    if (!SetVolume(volume_)) return false;
    loop_ = loop;
    state_ = kPlaying;
    DWORD flags = DSBPLAY_LOOPING;
    if (IsStreaming()) {
        // Streaming plays the buffer as a ring whatever the loop flag says.
        if (!Start(RefillPeriod())) return Fail(kTimerFailed);
    } else if (!loop) {
        state_ = kDraining;
        flags = 0;
        // The timer fires once the whole file should have played, plus 1 ms: 22050 frames at 22050
        // Hz give 1001 ms.
        Start(static_cast<UINT>(Milliseconds(static_cast<double>(total_) * format_->nBlockAlign)) + 1);
    }
    if (FAILED(buffer_->SetCurrentPosition(0))) return Fail(kPositionFailed);
    if (FAILED(buffer_->Play(0, 0, flags))) return Fail(kPlayFailed);
    return true;
}

bool StreamSound::IsPlaying() const
{
    DWORD status = 0;
    return buffer_ && SUCCEEDED(buffer_->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
}

bool StreamSound::SetVolume(long volume)
{
    // Clamped to -8000..0 hundredths of a decibel; muting applies the minimum but keeps the chosen
    // volume for when the sound is unmuted.
    if (volume < kMinVolume) volume = kMinVolume;
    if (volume > 0) volume = 0;
    volume_ = volume;
    if (!buffer_) return false;
    return SUCCEEDED(buffer_->SetVolume(mute_ ? kMinVolume : volume_));
}

long StreamSound::GetAppliedVolume() const
{
    LONG volume = 1;
    if (!buffer_ || FAILED(buffer_->GetVolume(&volume))) return 1;
    return volume;
}

void StreamSound::StopAndRewind()
{
    if (!buffer_) return;
    buffer_->Stop();
    buffer_->SetCurrentPosition(0);
}

void StreamSound::StopBuffer()
{
    if (buffer_) buffer_->Stop();
}

void StreamSound::SetMute(bool mute)
{
    mute_ = mute;
    SetVolume(volume_);
}

DWORD StreamSound::GetFrequency() const
{
    DWORD frequency = 0;
    if (!buffer_ || FAILED(buffer_->GetFrequency(&frequency))) return 0;
    return frequency;
}

int StreamSound::AdjustFrequency(long delta)
{
    const DWORD frequency = GetFrequency();
    if (!frequency) return 0;
    if (FAILED(buffer_->SetFrequency(static_cast<DWORD>(static_cast<long>(frequency) + delta)))) return 0;
    // The new frequency changes how fast the ring drains, so the timer restarts with the period
    // derived from it.
    return Start(RefillPeriod()) ? 1 : 0;
}

double StreamSound::Milliseconds(double bytes) const
{
    DWORD frequency = GetFrequency();
    if (!frequency) frequency = format_->nSamplesPerSec;
    // Bytes per second are align times rate: 4 * 44100 = 176400, so 176400 bytes last 1000 ms. The
    // buffer's current frequency is used before the file's rate.
    return bytes / (static_cast<double>(format_->nBlockAlign) * frequency) * 1000.0;
}

UINT StreamSound::RefillPeriod() const
{
    // Half the time kRefillWindow frames take to play: 11025 frames at 44100 Hz last 250 ms, so
    // the tick comes every 125 ms.
    const double period = Milliseconds(static_cast<double>(format_->nBlockAlign) * kRefillWindow) / 2;
    return period < 1 ? 1 : static_cast<UINT>(period);
}

DWORD StreamSound::FillRegion(BYTE* region, DWORD bytes)
{
    BYTE staging[kStagingBytes];
    DWORD filled = 0;
    while (filled < bytes) {
        const DWORD piece = bytes - filled < kStagingBytes ? bytes - filled : kStagingBytes;
        DWORD got = 0;
        // A decoder error or an empty read ends the fill early; the caller sees this as a short
        // count.
        if (!decoder_->Read(piece, staging, &got) || got == 0) break;
        if (got > piece) got = piece;
        std::memcpy(region + filled, staging, got);
        filled += got;
    }
    return filled;
}

DWORD StreamSound::Refill(DWORD frames)
{
    const DWORD align = format_->nBlockAlign;
    void* first = nullptr;
    void* second = nullptr;
    DWORD firstBytes = 0;
    DWORD secondBytes = 0;
    if (FAILED(buffer_->Lock(writeCursor_ * align, frames * align, &first, &firstBytes, &second, &secondBytes, 0))) {
        Fail(kLockFailed);
        return 0;
    }
    const DWORD firstCopied = FillRegion(static_cast<BYTE*>(first), firstBytes);
    // The second part of a wrapped lock is filled only when the first part was filled completely,
    // so the data stays contiguous in the ring.
    const DWORD secondCopied =
        firstCopied == firstBytes && second ? FillRegion(static_cast<BYTE*>(second), secondBytes) : 0;
    const DWORD copied = (firstCopied + secondCopied) / align;
    written_ += static_cast<long>(copied);
    writeCursor_ = (writeCursor_ + copied) % bufferFrames_;
    if (FAILED(buffer_->Unlock(first, firstCopied, second, secondCopied))) Fail(kUnlockFailed);
    return copied;
}

void StreamSound::PadEnd()
{
    if (!IsStreaming()) return;
    // Frames written but not yet played must not be overwritten; what is left of the ring, minus
    // what is already silence, gets padded.
    const long ahead = written_ - (loopBase_ + played_);
    const long free = static_cast<long>(bufferFrames_) - (ahead > 0 ? ahead : 0) - static_cast<long>(padded_);
    if (free <= 0) return;
    const DWORD align = format_->nBlockAlign;
    const DWORD start = (writeCursor_ + padded_) % bufferFrames_;
    void* first = nullptr;
    void* second = nullptr;
    DWORD firstBytes = 0;
    DWORD secondBytes = 0;
    if (FAILED(buffer_->Lock(start * align, static_cast<DWORD>(free) * align, &first, &firstBytes, &second,
                             &secondBytes, 0))) {
        Fail(kLockFailed);
        return;
    }
    // 8-bit PCM is unsigned with its midpoint at 0x80; 16-bit is signed with silence at 0.
    const int silence = format_->wBitsPerSample == 8 ? 0x80 : 0;
    std::memset(first, silence, firstBytes);
    if (second) std::memset(second, silence, secondBytes);
    padded_ += static_cast<DWORD>(free);
    if (FAILED(buffer_->Unlock(first, firstBytes, second, secondBytes))) Fail(kUnlockFailed);
}

void StreamSound::Rewind()
{
    previousCursor_ = cursor_ = 0;
    // The counters go back to the file's start and the buffer is refilled, so a later Play starts
    // from the first frame.
    played_ = loopBase_ = written_ = 0;
    writeCursor_ = padded_ = 0;
    StopBuffer();
    buffer_->SetCurrentPosition(0);
    if (!decoder_->Reset()) {
        Fail(kResetFailed);
        return;
    }
    Refill(bufferFrames_);
}

bool StreamSound::HasEnded() const
{
    // A buffer played once stops by itself at its end; a ring has ended when
    // the play position has passed the file's last frame.
    return !IsPlaying() || loopBase_ + played_ >= written_;
}

bool StreamSound::OnTimer()
{
    if (closing_ || error_) return false;
    if (!buffer_) return Fail(kNoBuffer);
    if (state_ == kEnded) return false;

    const DWORD previous = cursor_;
    previousCursor_ = previous;
    DWORD play = 0;
    DWORD write = 0;
    if (SUCCEEDED(buffer_->GetCurrentPosition(&play, &write))) cursor_ = (play / format_->nBlockAlign) % bufferFrames_;
    // Advance by the cursor's distance since the last tick, across the wrap: in a 44100-frame
    // ring, a cursor at 44000 and then at 100 adds 200.
    played_ += static_cast<long>(cursor_ >= previous ? cursor_ - previous : bufferFrames_ - previous + cursor_);

    if (state_ == kDraining && HasEnded()) {
        Rewind();
        state_ = kEnded;
    } else {
        // The play position cannot be ahead of the written data, so any excess is taken as one
        // ring counted too many.
        if (loopBase_ + played_ > written_) played_ -= static_cast<long>(bufferFrames_);
        const long total = static_cast<long>(total_);
        // Refill when play is within kRefillWindow frames of what is written and the file is not
        // all written yet, taking at most kMaxRefill frames or the rest of the file per tick.
        if (std::labs(loopBase_ + played_ - written_) < kRefillWindow && written_ < total) {
            const DWORD wanted = static_cast<DWORD>(total - written_ < static_cast<long>(kMaxRefill)
                                                        ? total - written_
                                                        : static_cast<long>(kMaxRefill));
            if (Refill(wanted) < wanted) Fail(kDecoderShort);
        }
        if (!error_ && written_ >= total) {
            if (loop_) {
                // loopBase_ carries the offset into the next pass: with 100000 frames written and
                // 95000 played it becomes -5000, meaning 5000 old frames still lie ahead when
                // written_ restarts at 0.
                loopBase_ += played_ - written_;
                written_ = 0;
                played_ = 0;
                if (!decoder_->Reset()) Fail(kResetFailed);
            } else if (state_ != kDraining) {
                // A non-looping sound that has written its last frame pads silence, then either
                // ends now or switches to draining, ticking every kDrainPeriod ms until the play
                // position passes the end.
                PadEnd();
                if (HasEnded()) {
                    Rewind();
                    state_ = kEnded;
                } else {
                    state_ = kDraining;
                    if (!closing_) Start(kDrainPeriod);
                }
            } else {
                // While draining, played frames free more of the ring, and that space is padded in
                // turn.
                PadEnd();
            }
        }
    }
    // The listener gets the cursor from before this tick, on the timer thread.
    Notify(previous);
    // A sound that failed stops playing: its ring would otherwise repeat what
    // it holds until the module unloads.
    if (error_) StopBuffer();
    return error_ == 0;
}

void StreamSound::Notify(DWORD position)
{
    if (listener_) listener_->OnSoundTick(this, position);
}
