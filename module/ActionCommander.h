#pragma once
#include "action/KelSingleton.h"
#include "ui/XmlScriptCommander.h"

// Turns a matched COMMAND entry into a call of the named script method, with
// the event's window, wparam and lparam and the entry's name, notification
// code and message.
class ActionCommander : public XmlScriptCommander, public CKelSingleton<ActionCommander> {
public:
    int Execute(const _st_XMLCOMMANDINFO* command, HWND hwnd, WPARAM wparam, LPARAM lparam) override;
    int Execute(const _st_XMLCOMMANDINFO* command, HWND hwnd, WPARAM wparam, LPARAM lparam,
                const CKelVariant& details, CKelVariant& answer) override;
};
