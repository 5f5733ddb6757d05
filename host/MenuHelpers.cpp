// kel.popupmenu: shows a menu a module made as a popup of one of its windows,
// the way the game client shows one, and lets a script look and press keys
// while it is open.
#include "host/HostState.h"
#include "host/LuaApi.h"
#include "host/LuaVariant.h"
#include "host/WindowHelpers.h"

#include "host/LuaHeaders.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace kelhost {

namespace {

// A popup that does not show, or stays open after the script's keys, is
// ended after this long, so a script never hangs in a menu.
constexpr DWORD kMenuDeadlineMs = 10000;
constexpr UINT kPollMs = 50;

// What the poll timer needs while the menu loop runs.
struct Tracking {
    lua_State* L = nullptr;
    int callback = LUA_NOREF;
    bool called = false;
    DWORD deadline = 0;
    std::string error;
};

Tracking* g_tracking = nullptr;

BOOL CALLBACK FindPopup(HWND hwnd, LPARAM found)
{
    char className[16] = {};
    GetClassNameA(hwnd, className, sizeof className);
    if (std::strcmp(className, "#32768") != 0 || !IsWindowVisible(hwnd)) return TRUE;
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
}

HWND VisiblePopup()
{
    HWND popup = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindPopup, reinterpret_cast<LPARAM>(&popup));
    return popup;
}

void PressKeys(const std::vector<WORD>& keys)
{
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    if (!inputs.empty()) SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Calls whileopen(popup) in protected mode; its keys, or an error text.
bool CallWhileOpen(Tracking& tracking, HWND popup, std::vector<WORD>& keys)
{
    lua_State* L = tracking.L;
    lua_rawgeti(L, LUA_REGISTRYINDEX, tracking.callback);
    PushPointer(L, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(popup)));
    if (lua_pcall(L, 1, 1, 0) != LUA_OK) {
        tracking.error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "error in the popup menu's function";
        lua_pop(L, 1);
        return false;
    }
    if (lua_istable(L, -1)) {
        const lua_Integer count = luaL_len(L, -1);
        for (lua_Integer i = 1; i <= count; ++i) {
            lua_geti(L, -1, i);
            keys.push_back(static_cast<WORD>(lua_tointeger(L, -1)));
            lua_pop(L, 1);
        }
    } else if (!lua_isnil(L, -1)) {
        tracking.error = "the popup menu's function must return a list of virtual keys or nothing";
    }
    lua_pop(L, 1);
    return tracking.error.empty();
}

// Runs inside the menu loop: once the popup shows, the script's function,
// then its keys; EndMenu when something goes wrong or time is up.
void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD)
{
    Tracking* tracking = g_tracking;
    if (!tracking) return;
    const bool late = static_cast<LONG>(GetTickCount() - tracking->deadline) >= 0;
    if (tracking->called || tracking->callback == LUA_NOREF) {
        if (late) EndMenu();
        return;
    }
    HWND popup = VisiblePopup();
    if (!popup) {
        if (late) {
            tracking->error = "the popup menu did not show";
            EndMenu();
        }
        return;
    }
    tracking->called = true;
    tracking->deadline = GetTickCount() + kMenuDeadlineMs;
    std::vector<WORD> keys;
    if (!CallWhileOpen(*tracking, popup, keys)) {
        EndMenu();
        return;
    }
    PressKeys(keys);
}

// kel.popupmenu(hwnd, hmenu, x, y [, whileopen]) → the chosen id (0: none).
int PopupMenu(lua_State* L)
{
    HWND hwnd = CheckWindow(L, 1);
    const HMENU menu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(CheckHandle(L, 2)));
    if (!IsMenu(menu)) return luaL_argerror(L, 2, "not a menu handle");
    POINT point{static_cast<LONG>(luaL_checkinteger(L, 3)), static_cast<LONG>(luaL_checkinteger(L, 4))};
    if (!lua_isnoneornil(L, 5)) luaL_checktype(L, 5, LUA_TFUNCTION);
    if (g_tracking) return luaL_error(L, "kel.popupmenu is already showing a menu");

    Tracking tracking;
    tracking.L = L;
    tracking.deadline = GetTickCount() + kMenuDeadlineMs;
    if (!lua_isnoneornil(L, 5)) {
        lua_pushvalue(L, 5);
        tracking.callback = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    ClientToScreen(hwnd, &point);
    // The pointer waits just above and left of the popup: over an item it
    // would move the selection the script's keys move.
    SetCursorPos(point.x - 8, point.y - 8);
    SetForegroundWindow(GetAncestor(hwnd, GA_ROOT));
    g_tracking = &tracking;
    const UINT_PTR timer = tracking.callback == LUA_NOREF ? 0 : SetTimer(nullptr, 0, kPollMs, Poll);
    // The choice is returned and then posted, as the system posts it without
    // TPM_RETURNCMD: it reaches the window's COMMAND routing.
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN,
                                                        point.x, point.y, 0, hwnd, nullptr));
    if (timer) KillTimer(nullptr, timer);
    g_tracking = nullptr;
    if (tracking.callback != LUA_NOREF) luaL_unref(L, LUA_REGISTRYINDEX, tracking.callback);
    if (chosen) PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    RaisePending(L);
    if (!tracking.error.empty()) return luaL_error(L, "%s", tracking.error.c_str());
    lua_pushinteger(L, chosen);
    return 1;
}

} // namespace

void AddMenuHelpers(lua_State* L)
{
    const luaL_Reg helpers[] = {
        {"popupmenu", PopupMenu},
        {nullptr, nullptr},
    };
    luaL_setfuncs(L, helpers, 0);
}

} // namespace kelhost
