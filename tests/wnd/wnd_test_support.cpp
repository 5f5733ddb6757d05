/*
 * Gives the window tests a plain STATIC window made outside the layer, a visible child when a
 * parent is given and a popup otherwise, plus a rectangle built from an origin and size.
 */
#include "tests/wnd/wnd_test_support.h"

const char kTestClass[] = "KelWndTest";

HWND CreateForeignWindow(HWND parent)
{
    const DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_POPUP;
    return CreateWindowExA(0, "STATIC", "foreign", style, 0, 0, 50, 20, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

RECT TestRect(int x, int y, int cx, int cy)
{
    return RECT{x, y, x + cx, y + cy};
}
