#pragma once
#include <string_view>

// Sink of diagnostics: context as registered, file and line of the cause ("" and
// 0 when it has no place in a file), and the reason.
using KelDiagnosticsSink = void(__stdcall*)(void* context, const char* file, int line, const char* reason);

// The module's one channel for saying why a load or a window creation failed.
// Off by default: a report then costs one test of a flag. On, every report goes
// to OutputDebugString and to the sink, if one is set. Used on the
// user-interface thread only.
class KelDiagnostics {
public:
    static void Enable(bool on, KelDiagnosticsSink sink, void* context);
    static bool IsOn() { return on_; }

    static void Report(std::string_view file, int line, std::string_view reason)
    {
        if (on_) Deliver(file, line, reason);
    }
    // A report with no place in a file.
    static void Report(std::string_view reason) { Report({}, 0, reason); }

private:
    static void Deliver(std::string_view file, int line, std::string_view reason);

    static inline bool on_ = false;
    static inline KelDiagnosticsSink sink_ = nullptr;
    static inline void* context_ = nullptr;
};
