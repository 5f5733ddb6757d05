#pragma once
#include "services/KelTimer.h"

#include <atomic>

// A timer driven by WM_TIMER: ticks run in the message loop of the thread that
// started it.
class CKelWMTimer : public CKelTimer {
public:
    explicit CKelWMTimer(IKelTimerCallback* owner = nullptr) : CKelTimer(owner) {}
    ~CKelWMTimer() override;

    bool Start(UINT periodMs) override;
    void Stop() override;
    bool IsRunning() const override { return id_ != 0; }

private:
    static void CALLBACK TimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

    std::atomic<UINT_PTR> id_{0};
};
