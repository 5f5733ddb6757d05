// kelhost: loads plug-in modules and runs a Lua script against them.
//
//   kelhost.exe [--module PATH[=NAME]]... [--no-window] [--log FILE] [--inspect] SCRIPT.lua [ARGS...]
//   kelhost.exe [--module PATH[=NAME]]... [--log FILE] [--inspect] --preview FOLDER WINDOW [SCRIPT.lua [ARGS...]]
//
// Exit code 0 when the script ends normally, 1 on a Lua error, 2 on bad usage or
// a module that cannot be loaded.
#include "action/ActionFactory.h"
#include "action/ActionHost.h"
#include "host/HostDiagnostics.h"
#include "host/HostState.h"
#include "host/ControlLens.h"
#include "host/LuaApi.h"
#include "host/LuaPool.h"
#include "host/Preview.h"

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
    bool inspect = false;
    std::string log;
    bool preview = false;
    kelhost::PreviewOptions previewOptions;
    std::string script;
    std::vector<std::string> args;
};

const char kUsage[] =
    "usage: kelhost.exe [--module PATH[=NAME]]... [--no-window] [--log FILE] [--inspect] SCRIPT.lua [ARGS...]\n"
    "       kelhost.exe [--module PATH[=NAME]]... [--log FILE] [--inspect] --preview FOLDER WINDOW [SCRIPT.lua [ARGS...]]\n";

bool ParseOptions(int argc, char** argv, Options& options)
{
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        const std::string option = argv[i];
        if (option == "--no-window") {
            options.window = false;
        } else if (option == "--inspect") {
            options.inspect = true;
        } else if (option == "--log" && i + 1 < argc) {
            options.log = argv[++i];
        } else if (option == "--preview" && i + 2 < argc) {
            options.preview = true;
            options.previewOptions.folder = argv[++i];
            options.previewOptions.window = argv[++i];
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
        if (options.preview) return true;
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

// The preview's own loop: until the user closes the window or a script
// element asks to quit. A failed load leaves no window and waits for a fix.
int RunPreview(const Options& options)
{
    kelhost::HostState& state = kelhost::State();
    if (state.modules.empty()) {
        std::fprintf(stderr, "kelhost: --preview needs a module (--module PATH)\n");
        return 2;
    }
    if (!state.preview) {
        kelhost::PreviewOptions previewOptions = options.previewOptions;
        if (!options.script.empty()) {
            previewOptions.script = options.script;
            previewOptions.runScript = [L = state.L, script = options.script] { kelhost::RunScriptFile(L, script); };
        }
        state.preview = std::make_unique<kelhost::Preview>(std::move(previewOptions), state.modules.front());
        state.preview->Start();
    }
    while (!state.quit && !state.preview->WasClosed()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) state.quit = true;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (!state.pendingError.empty()) {
            std::fprintf(stderr, "kelhost: %s\n", state.pendingError.c_str());
            state.pendingError.clear();
        }
    }
    return 0;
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

    return kelhost::RunScriptFile(L, options.script) ? 0 : 1;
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
    // Outlives the modules: they may report while going.
    static kelhost::HostDiagnostics diagnostics;
    std::string error;
    if (!options.log.empty() && !diagnostics.OpenLog(options.log, &error)) {
        std::fprintf(stderr, "kelhost: %s\n", error.c_str());
        return 2;
    }
    diagnostics.SetConsole(options.preview);
    state.diagnostics = &diagnostics;
    auto host = std::make_unique<ActionHost>();
    state.host = host.get();
    // Before the modules: each learns it is the application's main window.
    if (options.window) state.hostWindow = CreateHostWindow();
    for (const ModuleArg& module : options.modules) {
        if (!host->LoadModule(module.path, module.name, &error)) {
            std::fprintf(stderr, "kelhost: %s\n", error.c_str());
            return 2;
        }
        kelhost::NoteModule(module.path);
    }
    // The host's own module holds the script's elements.
    host->AddLocalModule(ActionFactory::Instance(), "script");

    kelhost::LuaPool pool;
    lua_State* L = pool.NewState();
    if (!L) {
        std::fprintf(stderr, "kelhost: out of memory\n");
        return 2;
    }
    state.L = L;
    luaL_openlibs(L);
    kelhost::OpenKelLibrary(L);
    if (options.inspect) state.lens = std::make_unique<kelhost::ControlLens>();
    int code = options.script.empty() ? 0 : RunScript(L, options);
    if (code == 0 && options.preview) code = RunPreview(options);
    std::fflush(stdout);
    // The preview's and the control lens's windows go before the modules.
    state.preview.reset();
    state.lens.reset();

    // Modules first (they may still call script elements while going), then
    // the script's elements, then the script itself.
    host.reset();
    ActionFactory::Release();
    if (state.hostWindow) DestroyWindow(state.hostWindow);
    lua_close(L);
    return code;
}
