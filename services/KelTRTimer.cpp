#include "services/KelTRTimer.h"

#include <mmsystem.h>

CKelTRTimer::CKelTRTimer(IKelTimerCallback* owner)
    : CKelTimer(owner), stopEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
}

CKelTRTimer::~CKelTRTimer()
{
    Stop();
    if (stopEvent_) CloseHandle(stopEvent_);
}

bool CKelTRTimer::Start(UINT periodMs)
{
    Stop();
    if (!stopEvent_) return false;
    ResetEvent(stopEvent_);
    period_ = periodMs;
    lastTick_ = timeGetTime();
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, &CKelTRTimer::ThreadProc, this, CREATE_SUSPENDED, &id);
    if (!thread) return false;
    threadId_ = id;
    thread_ = thread;
    ResumeThread(thread);
    return true;
}

void CKelTRTimer::Stop()
{
    HANDLE thread = thread_.exchange(nullptr);
    if (!thread) return;
    const DWORD id = threadId_.exchange(0);
    SetEvent(stopEvent_);
    // Stopped from its own tick, the worker ends by itself once the tick returns.
    if (id != GetCurrentThreadId()) WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
}

DWORD WINAPI CKelTRTimer::ThreadProc(void* self)
{
    static_cast<CKelTRTimer*>(self)->Run();
    return 0;
}

void CKelTRTimer::Run()
{
    const DWORD self = GetCurrentThreadId();
    while (threadId_ == self) {
        // Asleep on the stop event until the tick is due: a wake-up every
        // millisecond costs a server round trip each under Wine (about 2 % of
        // a core), for no better accuracy.
        const DWORD elapsed = timeGetTime() - lastTick_;
        const DWORD wait = elapsed > period_ ? 0 : period_ - elapsed + 1;
        if (WaitForSingleObject(stopEvent_, wait) != WAIT_TIMEOUT || threadId_ != self) return;
        const DWORD now = timeGetTime();
        if (now - lastTick_ <= period_) continue;
        lastTick_ = now;
        if (OnTimer()) continue;
        OnTimerStopped();
        // Forget the thread unless a Stop or a restart already took it over;
        // nothing of this object is touched after that.
        DWORD expected = self;
        if (threadId_.compare_exchange_strong(expected, 0)) {
            HANDLE thread = thread_.exchange(nullptr);
            if (thread) CloseHandle(thread);
        }
        return;
    }
}
