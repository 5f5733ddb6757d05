#pragma once
#include "services/KelTimer.h"

#include <atomic>

// A timer on the system's multimedia timer thread.
class CKelMMTimer : public CKelTimer {
public:
    explicit CKelMMTimer(IKelTimerCallback* owner = nullptr) : CKelTimer(owner) {}
    ~CKelMMTimer() override;

    bool Start(UINT periodMs) override;
    // Where the system supports it, waits for a tick in progress to finish.
    void Stop() override;
    bool IsRunning() const override { return id_ != 0; }

private:
    static void CALLBACK TimerProc(UINT id, UINT message, DWORD_PTR user, DWORD_PTR, DWORD_PTR);

    // Written by the starting thread and by a tick that stops the timer; the
    // exchange makes sure only one of them kills the event.
    std::atomic<UINT> id_{0};
};
