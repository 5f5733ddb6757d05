/*
 * Turns the report channel on or off and writes each delivered report as one debug line, then
 * hands its parts to the registered sink.
 */
#include "services/KelDiagnostics.h"

#include <windows.h>

#include <string>

void KelDiagnostics::Enable(bool on, KelDiagnosticsSink sink, void* context)
{
    on_ = on;
    sink_ = on ? sink : nullptr;
    context_ = on ? context : nullptr;
}

void KelDiagnostics::Deliver(std::string_view file, int line, std::string_view reason)
{
    // Copies give the debug line and the sink null-terminated text, which a string_view does not
    // guarantee.
    const std::string path(file), text(reason);
    std::string debugLine = "kelui: ";
    if (!path.empty()) debugLine += path + ":" + std::to_string(line) + ": ";
    debugLine += text + "\n";
    OutputDebugStringA(debugLine.c_str());
    if (sink_) sink_(context_, path.c_str(), line, text.c_str());
}
