#pragma once
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

namespace kelhost {

// Where the modules' diagnostics go: a log file (--log) and the console (the
// preview). A module that offers "KelEnableDiagnostics" gets its channel turned
// on when either is set; the others stay silent.
class HostDiagnostics {
public:
    // False (with errno's text in error) when the file cannot be opened.
    bool OpenLog(const std::string& path, std::string* error);
    void SetConsole(bool on) { console_ = on; }
    bool IsOn() const { return log_ || console_; }

    // Turns the channel of a loaded module on (when this is on).
    void Connect(HMODULE module);

    // Reports received so far.
    unsigned Count() const { return count_; }

    // A line of the host's own (the preview's checker findings), written where
    // the modules' reports go.
    void Write(const std::string& line);

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    static void __stdcall Sink(void* context, const char* file, int line, const char* reason);

    std::unique_ptr<std::FILE, FileCloser> log_;
    bool console_ = false;
    unsigned count_ = 0;
};

} // namespace kelhost
