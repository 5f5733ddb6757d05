#pragma once
#include "services/KelTimer.h"

#include <atomic>

// A timer on a worker thread of its own that sleeps until the next tick is due
// and ticks when strictly more than the period has passed since the last tick.
class CKelTRTimer : public CKelTimer {
public:
    explicit CKelTRTimer(IKelTimerCallback* owner = nullptr);
    ~CKelTRTimer() override;

    bool Start(UINT periodMs) override;
    // Sets the stop event and waits up to 5 s for the worker to end.
    void Stop() override;
    bool IsRunning() const override { return thread_ != nullptr; }

    // timeGetTime of the latest tick (of the start before the first tick).
    DWORD GetLastTick() const { return lastTick_; }

private:
    static DWORD WINAPI ThreadProc(void* self);
    void Run();

    std::atomic<HANDLE> thread_{nullptr};
    // The worker that is current: a worker left behind by a restart from its
    // own tick sees that it is no longer current and ends.
    std::atomic<DWORD> threadId_{0};
    HANDLE stopEvent_;
    UINT period_ = 0;
    std::atomic<DWORD> lastTick_{0};
};
