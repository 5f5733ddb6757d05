// kelhost: loads plug-in modules and runs a Lua script against them.
//
//   kelhost.exe [--module PATH[=NAME]]... [--no-window] SCRIPT.lua [ARGS...]
//
// Exit code 0 when the script ends normally, 1 on a Lua error, 2 on bad usage or
// a module that cannot be loaded.
#include "action/ActionFactory.h"
#include "action/ActionHost.h"
#include "host/HostState.h"
#include "host/LuaApi.h"

#include "host/LuaHeaders.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct ModuleArg {
    std::string path;
    std::string name;
};

struct Options {
    std::vector<ModuleArg> modules;
    bool window = true;
    std::string script;
    std::vector<std::string> args;
};

const char kUsage[] = "usage: kelhost.exe [--module PATH[=NAME]]... [--no-window] SCRIPT.lua [ARGS...]\n";

bool ParseOptions(int argc, char** argv, Options& options)
{
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        const std::string option = argv[i];
        if (option == "--no-window") {
            options.window = false;
        } else if (option == "--module" && i + 1 < argc) {
            std::string value = argv[++i];
            ModuleArg module{value, ""};
            const size_t equals = value.rfind('=');
            if (equals != std::string::npos && value.find_first_of("/\\", equals) == std::string::npos) {
                module.path = value.substr(0, equals);
                module.name = value.substr(equals + 1);
            }
            options.modules.push_back(module);
        } else {
            std::fprintf(stderr, "kelhost: unknown or incomplete option %s\n", option.c_str());
            return false;
        }
    }
    if (i >= argc) {
        std::fprintf(stderr, "kelhost: no script given\n");
        return false;
    }
    options.script = argv[i++];
    for (; i < argc; ++i) options.args.emplace_back(argv[i]);
    return true;
}

LRESULT CALLBACK HostWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(hwnd, msg, wparam, lparam);
}

// A hidden top-level window that stands for the game client's frame: modules
// that want an application window (a sound device, say) find one from the start.
HWND CreateHostWindow()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = HostWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KelHostWindow";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "kelhost", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                           CW_USEDEFAULT, 640, 480, nullptr, nullptr, wc.hInstance, nullptr);
}

int Traceback(lua_State* L)
{
    const char* message = lua_tostring(L, 1);
    luaL_traceback(L, L, message ? message : "(error object is not a string)", 1);
    return 1;
}

int RunScript(lua_State* L, const Options& options)
{
    lua_createtable(L, static_cast<int>(options.args.size()), 1);
    lua_pushstring(L, options.script.c_str());
    lua_rawseti(L, -2, 0);
    for (size_t i = 0; i < options.args.size(); ++i) {
        lua_pushstring(L, options.args[i].c_str());
        lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
    lua_setglobal(L, "arg");

    lua_pushcfunction(L, Traceback);
    if (luaL_loadfilex(L, options.script.c_str(), "t") != LUA_OK ||
        lua_pcall(L, 0, 0, -2) != LUA_OK) {
        std::fprintf(stderr, "kelhost: %s\n", lua_tostring(L, -1));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    kelhost::HostState& state = kelhost::State();
    auto host = std::make_unique<ActionHost>();
    state.host = host.get();
    for (const ModuleArg& module : options.modules) {
        std::string error;
        if (!host->LoadModule(module.path, module.name, &error)) {
            std::fprintf(stderr, "kelhost: %s\n", error.c_str());
            return 2;
        }
    }
    // The host's own module holds the script's elements.
    host->AddLocalModule(ActionFactory::Instance(), "script");
    if (options.window) state.hostWindow = CreateHostWindow();

    lua_State* L = luaL_newstate();
    state.L = L;
    luaL_openlibs(L);
    kelhost::OpenKelLibrary(L);
    const int code = RunScript(L, options);
    std::fflush(stdout);

    // Modules first (they may still call script elements while going), then
    // the script's elements, then the script itself.
    host.reset();
    ActionFactory::Release();
    if (state.hostWindow) DestroyWindow(state.hostWindow);
    lua_close(L);
    return code;
}
