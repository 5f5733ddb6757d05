/*
 * Finds a window for DirectSound to bind to, creates the device, and keeps a list of started
 * sounds under one lock. Start binds the device to the process's main window or to a hidden popup.
 * Each Play first trims stopped sounds and rebinds through FollowMainWindow, then loads and starts
 * a new StreamSound and lists it.
 */
#include "services/SoundSystem.h"

#include "services/KelDiagnostics.h"
#include "services/StreamSound.h"

#include <mmsystem.h>
#include <dsound.h>

namespace {

constexpr wchar_t kHiddenClass[] = L"KelSoundDeviceWindow";

struct MainWindowSearch {
    DWORD process;
    HWND hidden;
    HWND found;
};

// Enumeration callback: returning FALSE stops EnumWindows at the first window that passes every
// test, and TRUE moves on to the next.
BOOL CALLBACK ConsiderWindow(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<MainWindowSearch*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->process || window == search->hidden || !IsWindowVisible(window) ||
        GetWindow(window, GW_OWNER) || (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW))
        return TRUE;
    search->found = window;
    return FALSE;
}

// The process's main window: the foreground window's root when it belongs to
// this process, else the first visible, unowned, non-tool top-level window of
// the process.
HWND FindMainWindow(HWND hidden)
{
    const DWORD self = GetCurrentProcessId();
    HWND foreground = GetForegroundWindow();
    if (foreground) {
        // Climbing to the root owner makes a focused dialog count as the window that owns it.
        foreground = GetAncestor(foreground, GA_ROOTOWNER);
        DWORD process = 0;
        GetWindowThreadProcessId(foreground, &process);
        if (process == self && foreground != hidden && IsWindowVisible(foreground)) return foreground;
    }
    MainWindowSearch search{self, hidden, nullptr};
    EnumWindows(&ConsiderWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

SoundSystem::SoundSystem()
{
    // Read once here and never refreshed by the code shown.
    waveOutGetVolume(nullptr, &waveOutVolume_);
}

SoundSystem::~SoundSystem()
{
    StopAll();
    device_.Reset();
    if (hiddenWindow_) DestroyWindow(hiddenWindow_);
}

HRESULT SoundSystem::Init(HWND window)
{
    CKelLockGuard guard(lock_);
    if (!window || device_) return E_FAIL;
    Microsoft::WRL::ComPtr<IDirectSound> device;
    HRESULT hr = DirectSoundCreate(nullptr, device.GetAddressOf(), nullptr);
    if (FAILED(hr)) return hr;
    // The device is kept even when setting the cooperative level fails; that result is only handed
    // back to the caller.
    hr = device->SetCooperativeLevel(window, DSSCL_PRIORITY);
    device_ = device;
    deviceWindow_ = window;
    return hr;
}

HRESULT SoundSystem::Start()
{
    CKelLockGuard guard(lock_);
    if (device_) {
        FollowMainWindow();
        return S_OK;
    }
    // The hidden window is excluded from the search so it is never taken for the main window.
    HWND window = FindMainWindow(hiddenWindow_);
    if (!window) window = HiddenWindow();
    return window ? Init(window) : E_FAIL;
}

HWND SoundSystem::HiddenWindow()
{
    if (hiddenWindow_ && IsWindow(hiddenWindow_)) return hiddenWindow_;
    WNDCLASSW wc{};
    wc.lpfnWndProc = &DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kHiddenClass;
    // A second registration fails because the class already exists, which does no harm: the window
    // is still created from the registered class.
    RegisterClassW(&wc);
    hiddenWindow_ = CreateWindowExW(0, kHiddenClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                    wc.hInstance, nullptr);
    return hiddenWindow_;
}

void SoundSystem::FollowMainWindow()
{
    if (!device_) return;
    const bool onMain = deviceWindow_ && deviceWindow_ != hiddenWindow_ && IsWindow(deviceWindow_);
    if (onMain) return;
    HWND window = FindMainWindow(hiddenWindow_);
    if (!window) window = HiddenWindow();
    // deviceWindow_ changes only on success, so a failed rebind is tried again on the next Play.
    if (window && window != deviceWindow_ && SUCCEEDED(device_->SetCooperativeLevel(window, DSSCL_PRIORITY)))
        deviceWindow_ = window;
}

void SoundSystem::Prune()
{
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        if ((*it)->IsPlaying()) {
            ++it;
        } else {
            it = sounds_.erase(it);
        }
    }
}

int SoundSystem::Play(const char* path, int loop)
{
    CKelLockGuard guard(lock_);
    Prune();
    FollowMainWindow();
    // device_ may still be null here; Load then fails at buffer creation.
    auto sound = std::make_unique<StreamSound>(device_.Get(), volume_, mute_ != 0);
    if (!sound->Load(path)) {
        const std::string why = sound->FileFault();
        // Only file faults are reported; device failures return 0 without a report.
        if (!why.empty()) KelDiagnostics::Report(path ? path : "", 0, "sound not played: " + why);
        return 0;
    }
    if (!sound->Play(loop != 0)) return 0;
    sounds_.push_back(std::move(sound));
    return 1;
}

void SoundSystem::StopAll()
{
    CKelLockGuard guard(lock_);
    sounds_.clear();
}

std::size_t SoundSystem::GetCount() const
{
    CKelLockGuard guard(lock_);
    return sounds_.size();
}

StreamSound* SoundSystem::GetSound(std::size_t index) const
{
    CKelLockGuard guard(lock_);
    for (const auto& sound : sounds_) {
        // The index counts down past each sound, so index 2 returns the third.
        if (index-- == 0) return sound.get();
    }
    return nullptr;
}
