#pragma once
// A shown parent of the window layer for the edit tests: WM_CTLCOLOR* reach
// its controls' objects, and it records what they tell it.
#include "tests/support/MessageLog.h"
#include "wnd/KelWindow.h"

#include <richedit.h>
#include <windows.h>

#include <string>

class EditTestParent : public CKelWindow {
public:
    static constexpr char kClass[] = "KelEditTestParent";
    static constexpr POINT kShownAt{500, 300};
    static constexpr SIZE kSize{320, 240};

    EditTestParent()
    {
        RegisterWindowClass(kClass, CS_DBLCLKS, nullptr, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        const RECT rect{kShownAt.x, kShownAt.y, kShownAt.x + kSize.cx, kShownAt.y + kSize.cy};
        Create(kClass, "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_TOPMOST, rect, nullptr);
        SetForegroundWindow(GetSafeHwnd());
    }

    // WM_COMMAND and WM_NOTIFY; an EN_LINK also as the event "EN_LINK <mouse message>".
    MessageLog log;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override
    {
        if (msg == WM_COMMAND || msg == WM_NOTIFY) log.Add(GetSafeHwnd(), msg, wparam, lparam);
        if (msg == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lparam)->code == EN_LINK)
            log.AddEvent("EN_LINK " + std::to_string(reinterpret_cast<const ENLINK*>(lparam)->msg));
        return CKelWindow::WindowProc(msg, wparam, lparam);
    }
};

// What the screen shows at a client point of a window.
inline COLORREF ShownAt(HWND hwnd, POINT at)
{
    const HDC dc = GetDC(hwnd);
    const COLORREF colour = GetPixel(dc, at.x, at.y);
    ReleaseDC(hwnd, dc);
    return colour;
}
