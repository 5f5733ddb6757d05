#include "host/Preview.h"

#include "action/ActionHost.h"
#include "action/KelFolderWalk.h"
#include "action/KelVariant.h"
#include "host/HostState.h"
#include "host/ControlLens.h"
#include "host/SkinCheck.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

namespace kelhost {

namespace {

// Often enough to feel live, rarely enough to cost nothing: a skin folder
// holds tens of files.
constexpr UINT kPollMs = 200;

void CALLBACK PollTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (Preview* preview = State().preview.get()) preview->Poll();
}

BOOL CALLBACK CollectScriptWindow(HWND hwnd, LPARAM list)
{
    if (IsScriptWindow(hwnd, true)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> ScriptWindows()
{
    std::vector<HWND> windows;
    EnumWindows(&CollectScriptWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::string JoinFolder(const std::string& folder, const std::string& sub)
{
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + sub;
    return folder + "/" + sub;
}

} // namespace

Preview::Preview(PreviewOptions options, HMODULE module) : options_(std::move(options)), module_(module) {}

Preview::~Preview()
{
    if (timer_) KillTimer(nullptr, timer_);
    Close();
}

void Preview::Start()
{
    Reload();
    if (!timer_) timer_ = SetTimer(nullptr, 0, kPollMs, &PollTimer);
}

void Preview::Poll()
{
    // F12 turns the control lens on and off.
    if (GetAsyncKeyState(VK_F12) & 1) {
        if (State().lens) {
            State().lens.reset();
        } else {
            State().lens = std::make_unique<ControlLens>();
        }
    }
    if (busy_ || (Scan() == stamps_ && ScriptStamp() == scriptStamp_)) return;
    std::fprintf(stderr, "preview: %s changed, reloading\n", options_.folder.c_str());
    Reload();
}

bool Preview::IsOpen() const
{
    return std::any_of(windows_.begin(), windows_.end(), [](HWND hwnd) { return IsWindow(hwnd) != FALSE; });
}

void Preview::Reload()
{
    busy_ = true;
    Close();
    // From the second load on, the module's systems are built anew: nothing
    // of the last load (descriptors, cached images, registries) survives.
    if (loads_ > 0) {
        using CreateFactory = void* (*)();
        const auto create = reinterpret_cast<CreateFactory>(
            reinterpret_cast<void*>(GetProcAddress(module_, "AfxCreateActionFactory")));
        if (create) create();
    }
    // Taken before loading, so an edit made while loading is seen next time.
    stamps_ = Scan();
    // A changed script runs again first: the elements the windows call are
    // its new ones when they open.
    const FileStamp script = ScriptStamp();
    if (loads_ > 0 && script != scriptStamp_ && options_.runScript) {
        std::fprintf(stderr, "preview: %s changed, running it again\n", options_.script.c_str());
        options_.runScript();
    }
    scriptStamp_ = script;
    ++loads_;

    CKelVariant args;
    args.Child("common_path").SetString(JoinFolder(options_.folder, options_.common).c_str());
    args.Child("specific_path").SetString(JoinFolder(options_.folder, options_.specific).c_str());
    args.Child("config_xml").SetString(options_.config.c_str());
    const std::vector<HWND> before = ScriptWindows();
    const long loaded = Call("ContainerXmlScriptSystem", "Initialize", &args);
    if (loaded != S_OK) {
        std::fprintf(stderr, "preview: loading %s failed (0x%08lX)\n", options_.folder.c_str(),
                     static_cast<unsigned long>(loaded));
    }
    Check();
    // What a failed load left registered is part of a skin: no window from it.
    if (loaded != S_OK) {
        std::fprintf(stderr, "preview: %s did not open (load %u)\n", options_.window.c_str(), loads_);
        busy_ = false;
        return;
    }
    // Other windows are created against the main window, as in the client:
    // the host's frame, else (without one) the skin's MainWindow beside them.
    if (options_.window == "MainWindow" || !State().hostWindow) {
        Call("ContainerXmlUISystem", "CreateMainWnd", nullptr);
    }
    if (options_.window != "MainWindow") {
        CKelVariant name;
        name.Child("name").SetString(options_.window.c_str());
        Call("ContainerXmlUISystem", "CreateWnd", &name);
    }
    for (HWND hwnd : ScriptWindows()) {
        if (std::find(before.begin(), before.end(), hwnd) == before.end()) windows_.push_back(hwnd);
    }
    shown_ = !windows_.empty();
    if (shown_) {
        std::fprintf(stderr, "preview: %s open (load %u)\n", options_.window.c_str(), loads_);
    } else {
        std::fprintf(stderr, "preview: %s did not open (load %u)\n", options_.window.c_str(), loads_);
    }
    busy_ = false;
}

void Preview::Check() const
{
    CheckSkin(JoinFolder(options_.folder, options_.common), JoinFolder(options_.folder, options_.specific),
              options_.config);
}

void Preview::Close()
{
    for (HWND hwnd : windows_) {
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
    }
    windows_.clear();
    shown_ = false;
}

Preview::FileStamp Preview::ScriptStamp() const
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (options_.script.empty() || !GetFileAttributesExA(options_.script.c_str(), GetFileExInfoStandard, &data)) {
        return {};
    }
    return {options_.script, static_cast<unsigned long long>(data.nFileSizeHigh) << 32 | data.nFileSizeLow,
            static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32 |
                data.ftLastWriteTime.dwLowDateTime};
}

std::vector<Preview::FileStamp> Preview::Scan() const
{
    std::vector<FileStamp> stamps;
    for (KelFolderFile& file : KelListFolder(options_.folder)) {
        stamps.push_back({std::move(file.relative), file.size, file.written});
    }
    std::sort(stamps.begin(), stamps.end(), [](const FileStamp& a, const FileStamp& b) { return a.path < b.path; });
    return stamps;
}

long Preview::Call(const char* element, const char* method, CKelVariant* args)
{
    CKelVariant result;
    return State().host->Manager().CallAction("", element, method, args, &result, 0, 0, 0);
}

} // namespace kelhost
