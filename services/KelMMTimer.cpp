#include "services/KelMMTimer.h"

#include <mmsystem.h>

namespace {

// TIME_KILL_SYNCHRONOUS exists from version 5.1 on.
bool KillSynchronousSupported()
{
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionExW(&info)) return false;
    return info.dwMajorVersion > 5 || (info.dwMajorVersion == 5 && info.dwMinorVersion != 0);
}

UINT TimerFlags()
{
    static const UINT flags =
        TIME_PERIODIC | TIME_CALLBACK_FUNCTION | (KillSynchronousSupported() ? TIME_KILL_SYNCHRONOUS : 0);
    return flags;
}

}  // namespace

CKelMMTimer::~CKelMMTimer()
{
    Stop();
}

bool CKelMMTimer::Start(UINT periodMs)
{
    Stop();
    const UINT id = timeSetEvent(periodMs, 1000, &CKelMMTimer::TimerProc,
                                 reinterpret_cast<DWORD_PTR>(this), TimerFlags());
    id_ = id;
    return id != 0;
}

void CKelMMTimer::Stop()
{
    const UINT id = id_.exchange(0);
    if (id) timeKillEvent(id);
}

void CALLBACK CKelMMTimer::TimerProc(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    auto* timer = reinterpret_cast<CKelMMTimer*>(user);
    // OnTimerStopped runs before Stop: a thread stopping the timer at the same
    // moment then still finds the event and waits for this tick to finish.
    if (!timer->OnTimer()) {
        timer->OnTimerStopped();
        timer->Stop();
    }
}
