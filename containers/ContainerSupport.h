#pragma once
#include "action/ActionElement.h"
#include "action/KelVariant.h"

#include <windows.h>

// The Get...System pattern: the result variant itself holds the system's
// address as a pointer, and the address is the result code too.
template <class System>
long ReturnSystem(System* system, CKelVariant* result)
{
    if (result) result->SetPointer(system);
    return static_cast<long>(reinterpret_cast<UINT_PTR>(system));
}
