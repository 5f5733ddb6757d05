#pragma once
#include <windows.h>

struct lua_State;

namespace kelhost {

// The window handle argument at index (kel.ptr or integer); a Lua error naming
// the handle when it is not a window.
HWND CheckWindow(lua_State* L, int index);

// Dispatches what the thread's queue holds for about 50 ms, so that input and
// repaints have landed when a helper returns.
void PumpBriefly();

} // namespace kelhost
