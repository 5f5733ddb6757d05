/*
 * Connect looks up a module's "KelEnableDiagnostics" export and hands it Sink with this object as
 * context. Reports then come back through Sink as "file:line: reason" and go to Write, which
 * counts them and writes them to the log and/or stderr. OpenLog or SetConsole must come before
 * Connect.
 */
#include "host/HostDiagnostics.h"

#include <cerrno>
#include <cstring>

namespace kelhost {

namespace {

using EnableDiagnostics = void(__stdcall*)(int enable, void(__stdcall* sink)(void*, const char*, int, const char*),
                                           void* context);

} // namespace

bool HostDiagnostics::OpenLog(const std::string& path, std::string* error)
{
    log_.reset(std::fopen(path.c_str(), "w"));
    if (!log_ && error) *error = "cannot open log " + path + ": " + std::strerror(errno);
    return log_ != nullptr;
}

void HostDiagnostics::Connect(HMODULE module)
{
    // A module connected while both outputs are off stays silent until it is connected again.
    if (!IsOn() || !module) return;
    const auto enable = reinterpret_cast<EnableDiagnostics>(
        reinterpret_cast<void*>(GetProcAddress(module, "KelEnableDiagnostics")));
    if (enable) enable(1, &HostDiagnostics::Sink, this);
}

void __stdcall HostDiagnostics::Sink(void* context, const char* file, int line, const char* reason)
{
    std::string text;
    // With no file, only the reason remains; ("a.xml", 12, "bad") gives "a.xml:12: bad".
    if (file && *file) text = std::string(file) + ":" + std::to_string(line) + ": ";
    text += reason ? reason : "";
    static_cast<HostDiagnostics*>(context)->Write(text);
}

void HostDiagnostics::Write(const std::string& line)
{
    // Counts the host's own lines as well as the modules' reports.
    ++count_;
    // Flushed line by line: a script reads the log while the host runs.
    if (log_) {
        std::fprintf(log_.get(), "%s\n", line.c_str());
        std::fflush(log_.get());
    }
    if (console_) std::fprintf(stderr, "kelhost: %s\n", line.c_str());
}

} // namespace kelhost
