#pragma once
#include "services/ISound.h"
#include "services/KelMMTimer.h"
#include "services/SoundDecoder.h"

#include <mmsystem.h>
#include <dsound.h>
#include <wrl/client.h>

#include <atomic>
#include <memory>
#include <string>

// ISound::Stop and IKelTimer::Stop share a signature; this layer gives the
// sound's Stop its own name so that the timer's Stop keeps its meaning.
class StreamSoundPlayback : public ISound {
public:
    void Stop() final { StopBuffer(); }

protected:
    virtual void StopBuffer() = 0;
};

// One played file: a DirectSound buffer of at most 44100 frames, filled once
// for a short file or refilled as a ring from the decoder by the multimedia
// timer for a long one. All counts are in frames.
class StreamSound : public CKelMMTimer, public StreamSoundPlayback {
public:
    // Error codes kept in the sound; the first one ends the timer's work.
    enum Error : DWORD {
        kNoDecoder = 0x80000001,      // missing file, or neither RIFF/WAVE nor Ogg
        kOpenFailed = 0x80000002,     // the decoder could not open the file
        kDecoderShort = 0x80000003,   // the decoder ran dry before the length it declared
        kResetFailed = 0x80000004,    // the decoder could not go back to the first sample
        kBufferFailed = 0x80000005,   // creating the DirectSound buffer failed
        kNoBuffer = 0x80000006,       // no buffer when playing or on a tick
        kTimerFailed = 0x80000007,    // starting the refill timer failed
        kPositionFailed = 0x80000008, // setting the buffer position failed
        kPlayFailed = 0x80000009,     // starting the buffer failed
        kLockFailed = 0x8000000A,     // locking the buffer failed
        kUnlockFailed = 0x8000000B,   // unlocking the buffer failed
    };
    enum State : long { kIdle = 0, kPlaying = 1, kDraining = 2, kEnded = 3 };

    static constexpr DWORD kMaxBufferFrames = 44100;
    static constexpr long kRefillWindow = 11025;
    static constexpr DWORD kMaxRefill = 8800;
    static constexpr DWORD kStagingBytes = 512;
    static constexpr long kMinVolume = -8000;

    // device may be null: loading then fails at buffer creation.
    StreamSound(IDirectSound* device, long volume, bool mute);
    ~StreamSound() override;

    bool Load(const char* path) override;
    bool Play(bool loop) override;
    bool IsPlaying() const override;
    long GetVolume() const override { return volume_; }
    bool SetVolume(long volume) override;
    void StopAndRewind() override;
    void SetMute(bool mute) override;
    bool IsMuted() const override { return mute_; }
    int AdjustFrequency(long delta) override;
    DWORD GetFrequency() const override;

    // The refill tick, on the multimedia timer thread.
    bool OnTimer() override;
    void Notify(DWORD position);
    void SetListener(ISoundListener* listener) { listener_ = listener; }

    DWORD GetError() const { return error_; }
    // Why the file could not be loaded when the file is the reason (not the
    // device); empty otherwise.
    std::string FileFault() const;
    long GetState() const { return state_; }
    DWORD GetBufferFrames() const { return bufferFrames_; }
    DWORD GetTotalFrames() const { return total_; }
    bool IsStreaming() const { return total_ >= kMaxBufferFrames; }
    // The volume the buffer reports (hundredths of a decibel); 1 when unreadable.
    long GetAppliedVolume() const;

protected:
    void StopBuffer() override;

private:
    bool Fail(DWORD code);
    bool Open(const char* path);
    DWORD Refill(DWORD frames);
    DWORD FillRegion(BYTE* region, DWORD bytes);
    // Writes silence into the free part of the ring behind the file's last
    // frame, so that the last tick's lateness plays silence, not old frames.
    void PadEnd();
    void Rewind();
    bool HasEnded() const;
    double Milliseconds(double bytes) const;
    UINT RefillPeriod() const;

    IDirectSound* device_;
    SoundFormat format_;
    std::unique_ptr<SoundDecoder> decoder_;
    Microsoft::WRL::ComPtr<IDirectSoundBuffer> buffer_;
    DWORD bufferFrames_ = 0;
    DWORD total_ = 0;

    // Counters of the tick, written on the timer thread once playing.
    DWORD previousCursor_ = 0;
    DWORD cursor_ = 0;
    long played_ = 0;
    long loopBase_ = 0;
    long written_ = 0;
    DWORD writeCursor_ = 0;
    DWORD padded_ = 0;

    bool loop_ = false;
    std::atomic<long> state_{kIdle};
    std::atomic<DWORD> error_{0};
    std::atomic<bool> closing_{false};

    long volume_;
    bool mute_;
    ISoundListener* listener_ = nullptr;
};
