#pragma once
#include <windows.h>

class CKelVariant;

struct _st_XMLCOMMANDINFO;

// Receives the COMMAND entries that a window's events match and turns them into
// script calls.
class XmlScriptCommander {
public:
    virtual ~XmlScriptCommander() = default;
    virtual int Execute(const _st_XMLCOMMANDINFO* command, HWND hwnd, WPARAM wparam, LPARAM lparam) = 0;
    // The same call with the children the event decodes to (added to the
    // call's argument) and a variant the script may answer in.
    virtual int Execute(const _st_XMLCOMMANDINFO* command, HWND hwnd, WPARAM wparam, LPARAM lparam,
                        const CKelVariant&, CKelVariant&)
    {
        return Execute(command, hwnd, wparam, lparam);
    }
};
