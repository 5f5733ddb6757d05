#pragma once
#include "services/IKelTimer.h"

// Base of the timer kinds: the owner to call on each tick (may be null). A
// timer without an owner stops at its first tick.
//
// A class deriving from an implementation must call Stop() first in its own
// destructor: a tick arriving while the derived part is being torn down would
// otherwise run on a half-destroyed object.
class CKelTimer : public IKelTimer {
public:
    explicit CKelTimer(IKelTimerCallback* owner = nullptr) : owner_(owner) {}
    CKelTimer(const CKelTimer&) = delete;
    CKelTimer& operator=(const CKelTimer&) = delete;

    bool OnTimer() override;

    IKelTimerCallback* GetOwner() const { return owner_; }

private:
    IKelTimerCallback* owner_;
};
