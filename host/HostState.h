#pragma once
#include <windows.h>

#include <string>

struct lua_State;
class ActionHost;

namespace kelhost {

// What the Lua API shares: the host, the script's state, and what a script
// element's failure leaves for the script to see.
struct HostState {
    ActionHost* host = nullptr;
    lua_State* L = nullptr;
    HWND hostWindow = nullptr;     // stands for the game client's frame; never listed
    bool quit = false;
    int quitCode = 0;
    // A Lua error raised inside a script element (called from module code, where
    // it must not unwind): raised again when control is back in the script.
    std::string pendingError;
};

HostState& State();

// A top-level window of this process that the script sees (not the host's own
// window nor the system's input-method window).
bool IsScriptWindow(HWND hwnd, bool visibleOnly);

// Raises the pending error, if any, as a Lua error.
void RaisePending(lua_State* L);

} // namespace kelhost
