#pragma once
#include "action/KelLock.h"
#include "action/KelSingleton.h"

#include <windows.h>
#include <wrl/client.h>

#include <cstddef>
#include <list>
#include <memory>

class StreamSound;
struct IDirectSound;

// Plays WAV and Ogg Vorbis sounds through DirectSound: owns the device and the
// sounds that are playing. Sounds are fire-and-forget; the list keeps them until
// a later Play finds them stopped.
//
// The device and its window: DirectSound needs a window for its cooperative
// level, and the host's main window (whose focus decides whether the sound is
// heard) usually does not exist yet when the module starts. Start() therefore
// creates the device at once, bound to the main window if there is one and
// otherwise to a hidden window of the module's own; every Play moves the binding
// to the main window as soon as one exists, and back to the hidden window when
// the main window goes away.
class SoundSystem : public CKelSingletonEx<SoundSystem> {
public:
    SoundSystem();
    virtual ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Creates the device bound to window; E_FAIL for a null window or when the
    // device already exists, else the failing DirectSound result or that of
    // SetCooperativeLevel.
    HRESULT Init(HWND window);
    // Brings the device up bound to the best window there is (see above).
    HRESULT Start();
    // 1 if the sound was loaded and started, else 0.
    int Play(const char* path, int loop);
    // Destroys every listed sound.
    void StopAll();

    // Copied into each new sound; sounds already playing keep theirs.
    void SetVolume(long volume) { volume_ = volume; }
    long GetVolume() const { return volume_; }
    void SetMute(int mute) { mute_ = mute; }
    int IsMuted() const { return mute_; }
    DWORD GetWaveOutVolume() const { return waveOutVolume_; }

    IDirectSound* GetDevice() const { return device_.Get(); }
    HWND GetDeviceWindow() const { return deviceWindow_; }
    std::size_t GetCount() const;
    // The listed sound at index (creation order), or null.
    StreamSound* GetSound(std::size_t index) const;

private:
    void Prune();
    // Rebinds the device to the main window once it exists (or to the hidden
    // window when the main one is gone).
    void FollowMainWindow();
    HWND HiddenWindow();

    mutable CKelCriticalSection lock_;
    Microsoft::WRL::ComPtr<IDirectSound> device_;
    HWND deviceWindow_ = nullptr;
    HWND hiddenWindow_ = nullptr;
    int mute_ = 0;
    long volume_ = 0;
    DWORD waveOutVolume_ = 0;
    std::list<std::unique_ptr<StreamSound>> sounds_;
};
