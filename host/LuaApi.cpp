/*
 * Builds the Lua `kel` table and the process-wide HostState its functions share. Scripts load
 * modules through the host, call element methods with arguments turned into variants, and drive
 * the Win32 message loop with run, pump and quit. Code that runs while messages are dispatched
 * leaves its error text in State().pendingError. RaisePending turns that text into a Lua error
 * once control is back in a function Lua called. The preview and the control lens are owned by the
 * shared state and are replaced or reset by their functions.
 */
#include "host/LuaApi.h"

#include "action/ActionHost.h"
#include "action/KelVariant.h"
#include "host/HostDiagnostics.h"
#include "host/HostState.h"
#include "host/ControlLens.h"
#include "host/LuaVariant.h"
#include "host/Preview.h"
#include "host/ScriptElement.h"
#include "host/SkinCheck.h"

#include "host/LuaHeaders.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace kelhost {

// A function-local static, so there is one state per process, built on first use.
HostState& State()
{
    static HostState state;
    return state;
}

bool IsScriptWindow(HWND hwnd, bool visibleOnly)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    // Windows of other processes, the host's own frame and the lens's windows never count as
    // script windows.
    if (pid != GetCurrentProcessId() || hwnd == State().hostWindow || IsLensWindow(hwnd)) return false;
    if (visibleOnly && !IsWindowVisible(hwnd)) return false;
    // The system's input-method window belongs to every thread with windows.
    char className[8] = {};
    // The name is cut to 7 characters, so only a class named exactly "IME" compares equal.
    GetClassNameA(hwnd, className, sizeof className);
    return std::strcmp(className, "IME") != 0;
}

void NoteModule(const std::string& path)
{
    // LoadModule has already loaded the path, so this looks the module up without loading it
    // again.
    const HMODULE module = GetModuleHandleA(path.c_str());
    State().modules.push_back(module);
    // Diagnostics may not exist yet; StartPreview connects every recorded module later anyway.
    if (State().diagnostics) State().diagnostics->Connect(module);
    // The host's frame is the main window while the skin makes none of its own.
    using SetHostMainWnd = void(__stdcall*)(HWND);
    // The export is optional: modules without it are only recorded.
    if (const auto set = reinterpret_cast<SetHostMainWnd>(
            reinterpret_cast<void*>(GetProcAddress(module, "KelSetHostMainWnd")))) {
        set(State().hostWindow);
    }
}

void RaisePending(lua_State* L)
{
    // The text is moved out and the member cleared before raising, because lua_error does not
    // return and would otherwise leave the error set for the next check.
    if (State().pendingError.empty()) return;
    const std::string message = std::move(State().pendingError);
    State().pendingError.clear();
    lua_pushstring(L, message.c_str());
    lua_error(L);
}

namespace {

// kel.load(path [, name]) returns nil plus the host's error text on failure instead of raising,
// and true after recording the module.
int Load(lua_State* L)
{
    const std::string path = luaL_checkstring(L, 1);
    const char* name = luaL_optstring(L, 2, "");
    std::string error;
    if (!State().host->LoadModule(path, name, &error)) {
        lua_pushnil(L);
        lua_pushstring(L, error.c_str());
        return 2;
    }
    NoteModule(path);
    lua_pushboolean(L, 1);
    return 1;
}

// An absent field gives 0, a boolean gives 0 or 1, and anything else goes through CheckHandle,
// which raises for non-numbers. Example: {broadcast = true} yields 1.
int OptInteger(lua_State* L, int table, const char* field)
{
    lua_getfield(L, table, field);
    int value = 0;
    if (lua_isboolean(L, -1)) value = lua_toboolean(L, -1);
    else if (!lua_isnil(L, -1)) value = static_cast<int>(CheckHandle(L, -1));
    lua_pop(L, 1);
    return value;
}

// kel.call(element, method [, args [, options]]) returns the call's code and result; with nil args
// the action gets a null argument pointer, not an empty variant.
int Call(lua_State* L)
{
    const char* element = luaL_checkstring(L, 1);
    const char* method = luaL_checkstring(L, 2);
    CKelVariant args;
    const bool hasArgs = !lua_isnoneornil(L, 3);
    if (hasArgs) ToVariant(L, 3, args);

    std::string module;
    int broadcast = 0, targetId = 0, createAlways = 0;
    if (!lua_isnoneornil(L, 4)) {
        luaL_checktype(L, 4, LUA_TTABLE);
        lua_getfield(L, 4, "module");
        if (!lua_isnil(L, -1)) module = luaL_checkstring(L, -1);
        lua_pop(L, 1);
        broadcast = OptInteger(L, 4, "broadcast");
        targetId = OptInteger(L, 4, "targetid");
        createAlways = OptInteger(L, 4, "createalways");
    }

    CKelVariant result;
    const long code = State().host->Manager().CallAction(
        module.c_str(), element, method, hasArgs ? &args : nullptr, &result, broadcast,
        static_cast<unsigned>(targetId), createAlways);
    // A skin just loaded is checked with the script's elements, so a COMMAND
    // calling what nobody offers is said at load, not only when it fires.
    if (code == S_OK && hasArgs && _stricmp(element, "ContainerXmlScriptSystem") == 0 &&
        _stricmp(method, "Initialize") == 0) {
        CheckSkin(args.Child("common_path").AsString(), args.Child("specific_path").AsString(),
                  args.Child("config_xml").AsString());
    }
    // An error parked during the call is raised before anything is pushed, so it wins over the
    // returned code.
    RaisePending(L);
    // Going through unsigned long keeps failure codes positive, e.g. 0x80004005 is pushed as
    // 2147500037, not a negative number.
    lua_pushinteger(L, static_cast<lua_Integer>(static_cast<unsigned long>(code)));
    PushVariant(L, result);
    return 2;
}

std::string OptField(lua_State* L, int table, const char* field, const char* fallback)
{
    // A missing or nil options argument gives every field its fallback.
    if (lua_type(L, table) != LUA_TTABLE) return fallback;
    lua_getfield(L, table, field);
    const std::string value = lua_isnil(L, -1) ? fallback : luaL_checkstring(L, -1);
    lua_pop(L, 1);
    return value;
}

int Traceback(lua_State* L)
{
    const char* message = lua_tostring(L, 1);
    // Used as the message handler of lua_pcall; level 1 leaves the handler itself out of the
    // traceback.
    luaL_traceback(L, L, message ? message : "(error object is not a string)", 1);
    return 1;
}

// kel.preview(folder, window [, options]) returns the preview's load count; config, common and
// specific default to what PreviewOptions holds.
int StartPreview(lua_State* L)
{
    PreviewOptions options;
    options.folder = luaL_checkstring(L, 1);
    options.window = luaL_checkstring(L, 2);
    if (!lua_isnoneornil(L, 3)) luaL_checktype(L, 3, LUA_TTABLE);
    options.config = OptField(L, 3, "config", options.config.c_str());
    options.common = OptField(L, 3, "common", options.common.c_str());
    options.specific = OptField(L, 3, "specific", options.specific.c_str());
    options.script = OptField(L, 3, "script", "");
    if (!options.script.empty()) {
        // The lambda keeps L, so the preview runs the skin script on this same state, which must
        // outlive it.
        options.runScript = [L, script = options.script] { RunScriptFile(L, script); };
    }
    if (State().modules.empty()) luaL_error(L, "kel.preview: no module loaded");
    // What goes wrong in the skin shows on the console.
    State().diagnostics->SetConsole(true);
    for (const HMODULE module : State().modules) State().diagnostics->Connect(module);
    // The old preview is destroyed before the new one is built, so two previews never exist at
    // once.
    State().preview.reset();
    State().preview = std::make_unique<Preview>(std::move(options), State().modules.front());
    State().preview->Start();
    RaisePending(L);
    lua_pushinteger(L, State().preview->Loads());
    return 1;
}

// kel.inspect(on): the control lens on or off.
int Inspect(lua_State* L)
{
    if (lua_toboolean(L, 1)) {
        // Turning the lens on again keeps the existing lens.
        if (!State().lens) State().lens = std::make_unique<ControlLens>();
    } else {
        State().lens.reset();
    }
    return 0;
}

// kel.inspected(): what the control lens described last, or nil.
int Inspected(lua_State* L)
{
    // A description with no children means the lens has described nothing yet.
    if (!State().lens || State().lens->Last().ChildCount() == 0) {
        lua_pushnil(L);
    } else {
        PushVariant(L, State().lens->Last());
    }
    return 1;
}

int Hex(lua_State* L)
{
    char text[16];
    // Only the low 32 bits are shown: kel.hex(-1) gives "0xFFFFFFFF".
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(luaL_checkinteger(L, 1)));
    lua_pushstring(L, text);
    return 1;
}

int Ptr(lua_State* L)
{
    PushPointer(L, static_cast<unsigned>(luaL_checkinteger(L, 1)));
    return 1;
}

int I64(lua_State* L)
{
    // The full 64-bit value is boxed, so kel.call sends it as VT_I8 even when it would fit 32
    // bits.
    PushInt64(L, luaL_checkinteger(L, 1));
    return 1;
}

BOOL CALLBACK FindScriptWindow(HWND hwnd, LPARAM found)
{
    if (!IsScriptWindow(hwnd, true)) return TRUE;
    *reinterpret_cast<bool*>(found) = true;
    // FALSE ends EnumWindows at the first visible script window.
    return FALSE;
}

bool AnyScriptWindow()
{
    bool found = false;
    EnumWindows(&FindScriptWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Dispatches what is queued; false once WM_QUIT arrived.
bool PumpOnce()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            State().quit = true;
            State().quitCode = static_cast<int>(msg.wParam);
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        // Dispatch stops at the first parked error, so later messages stay queued until after it
        // is raised.
        if (!State().pendingError.empty()) return true;
    }
    return true;
}

int Run(lua_State* L)
{
    // Cleared on entry so an earlier quit does not end this run; kel.quit therefore only ends a
    // run from code that runs during it.
    State().quit = false;
    while (!State().quit && AnyScriptWindow()) {
        // The 50 ms bound lets the loop notice a closed last window or a quit flag even when no
        // message arrives.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        PumpOnce();
        RaisePending(L);
    }
    // Cleared again so this quit does not leak into the next run; quitCode keeps its value.
    State().quit = false;
    lua_pushinteger(L, State().quitCode);
    return 1;
}

int Quit(lua_State* L)
{
    State().quit = true;
    State().quitCode = static_cast<int>(luaL_optinteger(L, 1, 0));
    return 0;
}

int Pump(lua_State* L)
{
    // kel.pump(ms) pumps at least once, then waits for input for the rest of the time. With ms 0
    // it makes one pass; with ms 100 and 30 elapsed it waits up to 70. Unsigned subtraction keeps
    // this right across tick wraparound.
    const DWORD ms = static_cast<DWORD>(luaL_optinteger(L, 1, 0));
    const DWORD start = GetTickCount();
    do {
        PumpOnce();
        RaisePending(L);
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed, QS_ALLINPUT);
    } while (true);
    return 0;
}

} // namespace

bool RunScriptFile(lua_State* L, const std::string& path)
{
    const int top = lua_gettop(L);
    // The handler sits at top + 1, below the chunk, so pcall can name it by that index.
    lua_pushcfunction(L, Traceback);
    // Mode "t" accepts only source text, not precompiled chunks.
    const bool ran = luaL_loadfilex(L, path.c_str(), "t") == LUA_OK && lua_pcall(L, 0, 0, top + 1) == LUA_OK;
    if (!ran) std::fprintf(stderr, "kelhost: %s\n", lua_tostring(L, -1));
    // Restores the stack, dropping the handler and any error message.
    lua_settop(L, top);
    return ran;
}

void OpenKelLibrary(lua_State* L)
{
    // The value metatables are registered before any function can push or test a kel.ptr or
    // kel.i64.
    RegisterValueTypes(L);
    RegisterResultProxy(L);
    const luaL_Reg functions[] = {
        {"load", Load},   {"call", Call}, {"element", RegisterScriptElement},
        {"run", Run},     {"quit", Quit}, {"pump", Pump},
        {"hex", Hex},     {"ptr", Ptr},   {"i64", I64},
        {"preview", StartPreview},
        {"inspect", Inspect}, {"inspected", Inspected},
        {nullptr, nullptr},
    };
    luaL_newlib(L, functions);
    AddWindowHelpers(L);
    AddImageHelpers(L);
    AddMenuHelpers(L);
    AddControlHelpers(L);
    lua_setglobal(L, "kel");
}

} // namespace kelhost
