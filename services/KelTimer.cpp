/*
 * Hands each tick to the owner; without an owner, the timer stops.
 */
#include "services/KelTimer.h"

bool CKelTimer::OnTimer()
{
    return owner_ ? owner_->OnTimer(this) : false;
}
