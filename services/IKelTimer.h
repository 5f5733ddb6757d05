#pragma once
#include <windows.h>

// A periodic tick. The three implementations (window message, multimedia timer,
// timer thread) are interchangeable; each calls OnTimer on every tick and stops
// itself when OnTimer answers false.
class IKelTimer {
public:
    virtual ~IKelTimer() = default;
    // Stops a running timer first; returns whether the new timer was created.
    virtual bool Start(UINT periodMs) = 0;
    // Harmless when not running.
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
    // One tick; true keeps the timer running.
    virtual bool OnTimer() = 0;
    // Called once after OnTimer answered false, before the timer stops itself.
    virtual void OnTimerStopped() {}
};

// The object a timer calls on each tick; its answer decides whether the timer
// keeps running.
class IKelTimerCallback {
public:
    virtual ~IKelTimerCallback() = default;
    virtual bool OnTimer(IKelTimer* timer) = 0;
};
