#pragma once
#include <windows.h>

// A top-level window made without the layer (a plain STATIC).
HWND CreateForeignWindow(HWND parent = nullptr);

// The window class the tests create their own windows of.
extern const char kTestClass[];
RECT TestRect(int x = 10, int y = 10, int cx = 120, int cy = 80);
