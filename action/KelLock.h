/*
 * Wraps a Windows critical section, which the thread holding it may enter again, and a guard that
 * enters it on construction and leaves it on destruction, so every path out of a scope unlocks.
 */
#pragma once
#include <windows.h>

// A recursive lock on a CRITICAL_SECTION and its scope guard.
class CKelCriticalSection {
public:
    CKelCriticalSection() { InitializeCriticalSection(&cs_); }
    ~CKelCriticalSection() { DeleteCriticalSection(&cs_); }
    CKelCriticalSection(const CKelCriticalSection&) = delete;
    CKelCriticalSection& operator=(const CKelCriticalSection&) = delete;

    void Lock() { EnterCriticalSection(&cs_); }
    void Unlock() { LeaveCriticalSection(&cs_); }

private:
    CRITICAL_SECTION cs_;
};

class CKelLockGuard {
public:
    explicit CKelLockGuard(CKelCriticalSection& cs) : cs_(cs) { cs_.Lock(); }
    ~CKelLockGuard() { cs_.Unlock(); }
    CKelLockGuard(const CKelLockGuard&) = delete;
    CKelLockGuard& operator=(const CKelLockGuard&) = delete;

private:
    CKelCriticalSection& cs_;
};
