// Window and input helpers of the `kel` table, for demos and end-to-end tests.
#include "host/WindowHelpers.h"

#include "action/ActionHost.h"
#include "action/KelVariant.h"
#include "host/HostState.h"
#include "host/LuaApi.h"
#include "host/LuaVariant.h"

#include "host/LuaHeaders.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace kelhost {

// The handle is read as a 32-bit number; luaL_argerror does not return, so the hwnd is returned
// only when IsWindow accepts it.
HWND CheckWindow(lua_State* L, int index)
{
    const unsigned handle = CheckHandle(L, index);
    HWND hwnd = reinterpret_cast<HWND>(static_cast<UINT_PTR>(handle));
    if (!IsWindow(hwnd)) {
        char text[48];
        std::snprintf(text, sizeof text, "unknown window handle 0x%08X", handle);
        luaL_argerror(L, index, text);
    }
    return hwnd;
}

void PumpBriefly()
{
    MSG msg;
    // Five rounds of draining this thread's queue with 10 ms pauses, about 50 ms in all, so input
    // just sent is handled by this thread's windows before the helper returns.
    for (int round = 0; round < 5; ++round) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
}

namespace {

// A child's qualified name, as the module that made it says; empty for other windows.
std::string ControlName(HWND hwnd)
{
    CKelVariant args;
    args.Child("hwnd").SetPointer(hwnd);
    CKelVariant about;
    // Any status other than S_OK means the module does not know the window, and the name is empty.
    if (State().host->Manager().CallAction("", "ContainerXmlControl", "Describe", &args, &about, 0, 0, 0) != S_OK) {
        return {};
    }
    return about.Child("name").AsString();
}

void PushWindow(lua_State* L, HWND hwnd, bool child = false)
{
    char className[256] = {};
    GetClassNameA(hwnd, className, sizeof className);
    const int length = GetWindowTextLengthA(hwnd);
    // One extra byte for the terminator GetWindowTextA writes, trimmed off afterwards.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(hwnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    RECT rect{};
    GetWindowRect(hwnd, &rect);

    // Every window gets hwnd, class, text, visible, style, exstyle, parent and rect; alpha and
    // colorkey only when the window is layered with those flags, id and name only for children.
    lua_createtable(L, 0, 10);
    PushPointer(L, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(hwnd)));
    lua_setfield(L, -2, "hwnd");
    lua_pushstring(L, className);
    lua_setfield(L, -2, "class");
    lua_pushstring(L, text.c_str());
    lua_setfield(L, -2, "text");
    lua_pushboolean(L, IsWindowVisible(hwnd));
    lua_setfield(L, -2, "visible");
    lua_pushinteger(L, static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)));
    lua_setfield(L, -2, "style");
    lua_pushinteger(L, static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE)));
    lua_setfield(L, -2, "exstyle");
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    if (GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags)) {
        if (flags & LWA_ALPHA) {
            lua_pushinteger(L, alpha);
            lua_setfield(L, -2, "alpha");
        }
        if (flags & LWA_COLORKEY) {
            // As 0xRRGGBB, like kel.pixel.
            lua_pushinteger(L, GetRValue(key) << 16 | GetGValue(key) << 8 | GetBValue(key));
            lua_setfield(L, -2, "colorkey");
        }
    }
    // GA_PARENT gives the desktop window for a top-level window.
    PushPointer(L, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(GetAncestor(hwnd, GA_PARENT))));
    lua_setfield(L, -2, "parent");
    lua_createtable(L, 0, 4);
    const std::pair<const char*, LONG> edges[] = {
        {"left", rect.left}, {"top", rect.top}, {"right", rect.right}, {"bottom", rect.bottom}};
    for (const auto& [name, value] : edges) {
        lua_pushinteger(L, value);
        lua_setfield(L, -2, name);
    }
    lua_setfield(L, -2, "rect");
    if (!child) return;
    lua_pushinteger(L, GetDlgCtrlID(hwnd));
    lua_setfield(L, -2, "id");
    lua_pushstring(L, ControlName(hwnd).c_str());
    lua_setfield(L, -2, "name");
}

BOOL CALLBACK CollectOwn(HWND hwnd, LPARAM list)
{
    // Only windows IsScriptWindow accepts with false; CollectAll keeps every descendant, since
    // EnumChildWindows also walks grandchildren.
    if (IsScriptWindow(hwnd, false)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

BOOL CALLBACK CollectAll(HWND hwnd, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

int PushWindowList(lua_State* L, const std::vector<HWND>& windows, bool children = false)
{
    // A Lua array, indices from 1 in enumeration order.
    lua_createtable(L, static_cast<int>(windows.size()), 0);
    for (size_t i = 0; i < windows.size(); ++i) {
        PushWindow(L, windows[i], children);
        lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
    return 1;
}

int Windows(lua_State* L)
{
    std::vector<HWND> windows;
    EnumWindows(&CollectOwn, reinterpret_cast<LPARAM>(&windows));
    return PushWindowList(L, windows);
}

int Children(lua_State* L)
{
    std::vector<HWND> windows;
    EnumChildWindows(CheckWindow(L, 1), &CollectAll, reinterpret_cast<LPARAM>(&windows));
    return PushWindowList(L, windows, true);
}

UINT_PTR OptWord(lua_State* L, int index)
{
    // An absent or nil wParam or lParam is 0; anything else must pass CheckHandle.
    return lua_isnoneornil(L, index) ? 0 : CheckHandle(L, index);
}

int Send(lua_State* L)
{
    HWND hwnd = CheckWindow(L, 1);
    const LRESULT result = SendMessageA(hwnd, static_cast<UINT>(luaL_checkinteger(L, 2)),
                                        OptWord(L, 3), static_cast<LPARAM>(OptWord(L, 4)));
    // SendMessageA runs the message before returning, so RaisePending follows it; Post only queues
    // the message and does not call RaisePending.
    RaisePending(L);
    lua_pushinteger(L, static_cast<lua_Integer>(result));
    return 1;
}

int Post(lua_State* L)
{
    HWND hwnd = CheckWindow(L, 1);
    lua_pushboolean(L, PostMessageA(hwnd, static_cast<UINT>(luaL_checkinteger(L, 2)), OptWord(L, 3),
                                    static_cast<LPARAM>(OptWord(L, 4))));
    return 1;
}

// The cursor to the client point of the window at stack index 1, its
// top-level window in front.
HWND MoveCursor(lua_State* L)
{
    HWND hwnd = CheckWindow(L, 1);
    // Arguments 2 and 3 are client coordinates of the window, turned into screen coordinates
    // before the cursor moves.
    POINT point{static_cast<LONG>(luaL_checkinteger(L, 2)), static_cast<LONG>(luaL_checkinteger(L, 3))};
    ClientToScreen(hwnd, &point);
    SetForegroundWindow(GetAncestor(hwnd, GA_ROOT));
    SetCursorPos(point.x, point.y);
    PumpBriefly();
    return hwnd;
}

// Real input: a move of no distance through the input queue, so the window
// under the cursor hears of it as of a user's move.
int Move(lua_State* L)
{
    MoveCursor(L);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    SendInput(1, &input, sizeof(INPUT));
    PumpBriefly();
    RaisePending(L);
    return 0;
}

// Real input: the cursor moves to the point and the button goes down and up,
// so hit testing, capture and hover run as they would for a user.
int Click(lua_State* L)
{
    // The button is the optional fourth argument, "left" by default; anything else is rejected
    // before the cursor moves.
    const std::string button = luaL_optstring(L, 4, "left");
    if (button != "left" && button != "right") return luaL_argerror(L, 4, "\"left\" or \"right\"");
    const bool right = button == "right";
    MoveCursor(L);
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    // Down and up go in one SendInput call, so other input is not inserted between them.
    SendInput(2, inputs, sizeof(INPUT));
    PumpBriefly();
    RaisePending(L);
    return 0;
}

// Modifier keys named in "shift+ctrl+alt" order-free text.
std::vector<WORD> ModifierKeys(lua_State* L, int index)
{
    std::vector<WORD> keys;
    std::string text = luaL_optstring(L, index, "");
    const std::pair<const char*, WORD> names[] = {{"shift", VK_SHIFT}, {"ctrl", VK_CONTROL}, {"alt", VK_MENU}};
    size_t start = 0;
    while (start < text.size()) {
        // Splits on '+': for "ctrl+shift" the names are "ctrl" then "shift". No text gives no
        // modifiers, a trailing '+' ends the loop, and an empty name as in "ctrl++alt" is
        // rejected.
        const size_t end = std::min(text.find('+', start), text.size());
        const std::string name = text.substr(start, end - start);
        const auto found = std::find_if(std::begin(names), std::end(names),
                                        [&](const auto& entry) { return name == entry.first; });
        // luaL_argerror does not return, so found is dereferenced only when a name matched.
        if (found == std::end(names)) luaL_argerror(L, index, "modifiers: \"shift\", \"ctrl\", \"alt\" joined by +");
        keys.push_back(found->second);
        start = end + 1;
    }
    return keys;
}

int Key(lua_State* L)
{
    HWND hwnd = CheckWindow(L, 1);
    // The virtual-key code is cut to a WORD.
    const WORD vk = static_cast<WORD>(luaL_checkinteger(L, 2));
    const std::vector<WORD> modifiers = ModifierKeys(L, 3);
    SetForegroundWindow(GetAncestor(hwnd, GA_ROOT));
    SetFocus(hwnd);
    // Modifiers go down first and come up last, as a user presses them.
    std::vector<INPUT> inputs;
    const auto press = [&](WORD key, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    for (WORD key : modifiers) press(key, 0);
    press(vk, 0);
    press(vk, KEYEVENTF_KEYUP);
    // For "shift+ctrl" the order is shift down, ctrl down, key down, key up, ctrl up, shift up.
    for (auto key = modifiers.rbegin(); key != modifiers.rend(); ++key) press(*key, KEYEVENTF_KEYUP);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    PumpBriefly();
    RaisePending(L);
    return 0;
}

int SleepMs(lua_State* L)
{
    // Blocks the thread without pumping messages, unlike the input helpers.
    Sleep(static_cast<DWORD>(luaL_checkinteger(L, 1)));
    return 0;
}

} // namespace

void AddWindowHelpers(lua_State* L)
{
    const luaL_Reg helpers[] = {
        {"windows", Windows}, {"children", Children}, {"send", Send},
        {"post", Post},       {"click", Click},       {"key", Key},
        {"move", Move},       {"sleep", SleepMs},
        {nullptr, nullptr},
    };
    // Sets the functions as fields of the table on the stack top, so the caller must have pushed
    // the kel table first.
    luaL_setfuncs(L, helpers, 0);
}

} // namespace kelhost
