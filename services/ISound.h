#pragma once
#include <windows.h>

// The playback interface of one sound.
class ISound {
public:
    virtual ~ISound() = default;
    virtual bool Load(const char* path) = 0;
    virtual bool Play(bool loop) = 0;
    // The buffer's status has the playing bit.
    virtual bool IsPlaying() const = 0;
    virtual long GetVolume() const = 0;
    // Clamps to -8000 ... 0 (hundredths of a decibel) and stores; a muted sound
    // applies -8000. False without a buffer or when the buffer refuses.
    virtual bool SetVolume(long volume) = 0;
    // Stops the buffer and sets its position to 0.
    virtual void StopAndRewind() = 0;
    // Stops the buffer only.
    virtual void Stop() = 0;
    virtual void SetMute(bool mute) = 0;
    virtual bool IsMuted() const = 0;
    // Changes the buffer's frequency by delta and restarts the refill timer with
    // the period for the new frequency; 1 on success.
    virtual int AdjustFrequency(long delta) = 0;
    // 0 when it cannot be read.
    virtual DWORD GetFrequency() const = 0;
    virtual long Extension(WPARAM, LPARAM) { return 0; }
};

// Told after every refill tick of a sound, with the play cursor (in frames) the
// tick started from. Nothing in the module installs one.
class ISoundListener {
public:
    virtual ~ISoundListener() = default;
    virtual void OnSoundTick(ISound* sound, DWORD previousCursor) = 0;
};
