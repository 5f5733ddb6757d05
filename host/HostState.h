#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

struct lua_State;
class ActionHost;

namespace kelhost {

class HostDiagnostics;
class ControlLens;
class Preview;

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
    // Loaded module DLLs, in load order.
    std::vector<HMODULE> modules;
    // Where the modules' diagnostics go (--log, the preview's console).
    HostDiagnostics* diagnostics = nullptr;
    // The running preview, if any; ended before the modules go.
    std::unique_ptr<Preview> preview;
    // The control lens while it is on (kelhost --inspect, kel.inspect, F12 in a preview).
    std::unique_ptr<ControlLens> lens;
};

HostState& State();

// A top-level window of this process that the script sees (not the host's own
// window nor the system's input-method window).
bool IsScriptWindow(HWND hwnd, bool visibleOnly);

// Records a module just loaded from path (and connects its diagnostics).
void NoteModule(const std::string& path);

// Raises the pending error, if any, as a Lua error.
void RaisePending(lua_State* L);

} // namespace kelhost
