#pragma once
#include <windows.h>

struct _st_XMLCOMMANDINFO;

// Receives the COMMAND entries that a window's events match and turns them into
// script calls.
class XmlScriptCommander {
public:
    virtual ~XmlScriptCommander() = default;
    virtual int Execute(const _st_XMLCOMMANDINFO* command, HWND hwnd, WPARAM wparam, LPARAM lparam) = 0;
};
