#pragma once
// Real input for the control tests: the pointer and keys go through the
// system's input queue, so hit testing, capture and focus run as for a user.
#include <windows.h>

namespace real_input {

inline void Mouse(DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

// The pointer to a client point of hwnd; a move of no distance through the
// input queue makes sure the window under it hears of it.
inline void MoveTo(HWND hwnd, POINT client)
{
    ClientToScreen(hwnd, &client);
    SetCursorPos(client.x, client.y);
    Mouse(MOUSEEVENTF_MOVE);
}

inline void LeftDown() { Mouse(MOUSEEVENTF_LEFTDOWN); }
inline void LeftUp() { Mouse(MOUSEEVENTF_LEFTUP); }

// One key pressed and released.
inline void Key(WORD vk)
{
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = vk;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
}

} // namespace real_input
