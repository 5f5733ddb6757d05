#include "tests/wnd/wnd_test_support.h"

#include "wnd/KelWindow.h"

const char kTestClass[] = "KelWndTest";

void PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool PumpUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 5000 && !done(); ++i) {
        PumpMessages();
        Sleep(1);
    }
    return done();
}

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
