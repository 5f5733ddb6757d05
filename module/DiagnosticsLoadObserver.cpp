#include "module/DiagnosticsLoadObserver.h"

#include "services/KelDiagnostics.h"
#include "xml/XmlScriptSystem.h"

void DiagnosticsLoadObserver::OnLoadFailure(const char* file, int line, const char* reason)
{
    KelDiagnostics::Report(file, line, reason);
}

void DiagnosticsLoadObserver::Attach()
{
    static DiagnosticsLoadObserver observer;
    // A system adopted from another module outlives this one: it gets none.
    XmlScriptSystem* scripts = XmlScriptSystem::Peek();
    if (!scripts || XmlScriptSystem::IsBorrowed()) return;
    IXmlLoadObserver* const wanted = KelDiagnostics::IsOn() ? &observer : nullptr;
    // Leave an observer someone else attached (a tool) alone.
    if (scripts->GetObserver() == nullptr || scripts->GetObserver() == &observer) scripts->SetObserver(wanted);
}
