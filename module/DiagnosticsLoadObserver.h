#pragma once
#include "xml/XmlLoadObserver.h"

// Passes the loaders' reasons to the diagnostics channel. Attached to the
// script system only while the channel is on: with an observer the script
// system keeps a copy of every file it reads, for line numbers.
class DiagnosticsLoadObserver : public IXmlLoadObserver {
public:
    void OnLoadFailure(const char* file, int line, const char* reason) override;

    // Attaches the module's observer to a script system of this module when
    // the channel is on, detaches it when off.
    static void Attach();
};
