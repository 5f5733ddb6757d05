#include "services/KelWMTimer.h"

#include "action/KelLock.h"

#include <unordered_map>

namespace {

// Thread timers have no window to carry the object, so the id leads to it.
// Several threads may run such timers, hence the lock.
struct TimerMap {
    CKelCriticalSection lock;
    std::unordered_map<UINT_PTR, CKelWMTimer*> timers;
};

TimerMap& Timers()
{
    static TimerMap map;
    return map;
}

}  // namespace

CKelWMTimer::~CKelWMTimer()
{
    Stop();
}

bool CKelWMTimer::Start(UINT periodMs)
{
    Stop();
    const UINT_PTR id = SetTimer(nullptr, 1, periodMs, &CKelWMTimer::TimerProc);
    if (!id) return false;
    TimerMap& map = Timers();
    CKelLockGuard guard(map.lock);
    map.timers[id] = this;
    id_ = id;
    return true;
}

void CKelWMTimer::Stop()
{
    const UINT_PTR id = id_.exchange(0);
    if (!id) return;
    {
        TimerMap& map = Timers();
        CKelLockGuard guard(map.lock);
        map.timers.erase(id);
    }
    KillTimer(nullptr, id);
}

void CALLBACK CKelWMTimer::TimerProc(HWND, UINT, UINT_PTR id, DWORD)
{
    CKelWMTimer* timer = nullptr;
    {
        TimerMap& map = Timers();
        CKelLockGuard guard(map.lock);
        auto it = map.timers.find(id);
        if (it != map.timers.end()) timer = it->second;
    }
    if (timer && !timer->OnTimer()) {
        timer->OnTimerStopped();
        timer->Stop();
    }
}
