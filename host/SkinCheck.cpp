#include "host/SkinCheck.h"

#include "action/ActionFactory.h"
#include "host/HostDiagnostics.h"
#include "host/HostState.h"
#include "host/ScriptElement.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace kelhost {

namespace {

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

// An argument in double quotes as the C runtime reads it back: backslashes
// before the closing quote (a folder's "C:\\Temp\\") are doubled.
std::string Quoted(const std::string& argument)
{
    std::string text = argument;
    size_t trailing = 0;
    while (trailing < text.size() && text[text.size() - 1 - trailing] == '\\') ++trailing;
    text.append(trailing, '\\');
    return "\"" + text + "\"";
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ",") + name;
    return list;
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

} // namespace

void CheckSkin(const std::string& common, const std::string& specific, const std::string& config)
{
    HostDiagnostics* diagnostics = State().diagnostics;
    if (!diagnostics || !diagnostics->IsOn()) return;
    static const std::string kelpack = KelpackPath();
    if (kelpack.empty()) {
        diagnostics->Write("kelpack.exe is not beside kelhost.exe: the skin is not checked");
        return;
    }
    std::string elements;
    ActionFactory::Instance()->Enumerate(&CollectElement, &elements);
    const std::string methods = Joined(ScriptMethodNames());
    std::string command = Quoted(kelpack) + " check " + Quoted(config) + " --common " + Quoted(common) +
                          " --specific " + Quoted(specific);
    if (!elements.empty()) command += " --elements " + elements;
    if (!methods.empty()) command += " --methods " + methods;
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

} // namespace kelhost
