#include "host/Preview.h"

#include "action/ActionFactory.h"
#include "action/ActionHost.h"
#include "action/KelVariant.h"
#include "host/HostDiagnostics.h"
#include "host/HostState.h"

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

// kelpack.exe beside kelhost.exe (a release), else where the build puts it;
// empty when neither is there.
std::string KelpackPath()
{
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string folder(self);
    folder.erase(folder.find_last_of("\\/") + 1);
    for (const char* relative : {"kelpack.exe", "..\\tools\\kelpack\\kelpack.exe"}) {
        const std::string path = folder + relative;
        const DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return path;
    }
    return {};
}

void __stdcall CollectElement(const char* name, void* names)
{
    auto& list = *static_cast<std::string*>(names);
    list += (list.empty() ? "" : ",") + std::string(name);
}

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using KernelHandle = std::unique_ptr<void, HandleCloser>;

// What the program at commandLine writes to its standard output, whole; empty
// when it cannot run or runs over a minute.
std::string OutputOf(std::string commandLine)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return {};
    const KernelHandle reader(readEnd);
    KernelHandle writer(writeEnd);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process)) {
        return {};
    }
    const KernelHandle processHandle(process.hProcess);
    const KernelHandle threadHandle(process.hThread);
    // Only the child writes now: its end closes, and the reads end with it.
    writer.reset();
    std::string output;
    char buffer[4096];
    DWORD got = 0;
    const DWORD started = GetTickCount();
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        output.append(buffer, got);
        if (GetTickCount() - started > 60000) break;
    }
    if (WaitForSingleObject(process.hProcess, 1000) == WAIT_TIMEOUT) TerminateProcess(process.hProcess, 1);
    return output;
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
    HostDiagnostics* diagnostics = State().diagnostics;
    if (!diagnostics) return;
    static const std::string kelpack = KelpackPath();
    if (kelpack.empty()) {
        diagnostics->Write("preview: kelpack.exe is not beside kelhost.exe: the skin is not checked");
        return;
    }
    std::string elements;
    ActionFactory::Instance()->Enumerate(&CollectElement, &elements);
    std::string command = "\"" + kelpack + "\" check \"" + options_.config + "\" --common \"" +
                          JoinFolder(options_.folder, options_.common) + "\" --specific \"" +
                          JoinFolder(options_.folder, options_.specific) + "\"";
    if (!elements.empty()) command += " --elements " + elements;
    const std::string output = OutputOf(command);
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The findings; the summary lines of a clean check say nothing new.
        if (line.rfind("error: ", 0) == 0 || line.rfind("warning: ", 0) == 0) diagnostics->Write("check: " + line);
        start = end + 1;
    }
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
    std::vector<std::string> folders{options_.folder};
    while (!folders.empty()) {
        const std::string folder = JoinFolder(folders.back(), "");
        folders.pop_back();
        WIN32_FIND_DATAA found;
        const HANDLE find = FindFirstFileA((folder + "*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                folders.push_back(folder + name);
                continue;
            }
            stamps.push_back({folder + name,
                              static_cast<unsigned long long>(found.nFileSizeHigh) << 32 | found.nFileSizeLow,
                              static_cast<unsigned long long>(found.ftLastWriteTime.dwHighDateTime) << 32 |
                                  found.ftLastWriteTime.dwLowDateTime});
        } while (FindNextFileA(find, &found));
        FindClose(find);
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
