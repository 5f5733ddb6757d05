#pragma once
#include <windows.h>

#include <mutex>

// A lock and a condition between the load's thread and the thread that works
// ahead of it, on the system's slim reader/writer lock and condition variable.
// The threads library's own condition wakes through a kernel object: a wait
// and wake-up cost 70-170 us under the Windows layer we test on, these about
// 4 us, and a load hands work over dozens of times.
class XmlSlimLock {
public:
    XmlSlimLock() = default;
    XmlSlimLock(const XmlSlimLock&) = delete;
    XmlSlimLock& operator=(const XmlSlimLock&) = delete;

    // For std::lock_guard and std::unique_lock.
    void lock() { AcquireSRWLockExclusive(&lock_); }
    void unlock() { ReleaseSRWLockExclusive(&lock_); }

private:
    friend class XmlCondition;
    SRWLOCK lock_ = SRWLOCK_INIT;
};

class XmlCondition {
public:
    XmlCondition() = default;
    XmlCondition(const XmlCondition&) = delete;
    XmlCondition& operator=(const XmlCondition&) = delete;

    // Releases guard's lock until woken (or woken spuriously), then takes it
    // again.
    void Wait(std::unique_lock<XmlSlimLock>& guard)
    {
        SleepConditionVariableSRW(&condition_, &guard.mutex()->lock_, INFINITE, 0);
    }
    void NotifyAll() { WakeAllConditionVariable(&condition_); }

private:
    CONDITION_VARIABLE condition_ = CONDITION_VARIABLE_INIT;
};
