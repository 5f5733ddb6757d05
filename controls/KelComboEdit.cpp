/*
 * Routes the edit part of a drop-down combo box through this object. AttachToCombo subclasses the
 * edit and gives its styles to the skin. After that, WindowProc sends Up, Down and F4 to the combo
 * box, reports pointer moves as hover on the combo box, and turns a focus loss into a caret.
 */
#include "controls/KelComboEdit.h"

#include "controls/KelComboBox.h"

#include <algorithm>

BOOL CKelComboEdit::AttachToCombo(HWND edit, CKelComboBox& combo)
{
    // On failure combo_ is not set, so WindowProc hands every message to CKelEdit unchanged.
    if (!edit || !SubclassWindow(edit)) return FALSE;
    combo_ = &combo;
    Skin().Attach(edit, static_cast<DWORD>(GetWindowLongA(edit, GWL_STYLE)),
                  static_cast<DWORD>(GetWindowLongA(edit, GWL_EXSTYLE)));
    return TRUE;
}

LRESULT CKelComboEdit::OnKillFocus(WPARAM wparam, LPARAM lparam)
{
    const HWND hwnd = GetSafeHwnd();
    DWORD start = 0;
    // Only the selection's start is read, since the end pointer is null.
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    const int before = GetWindowTextLengthA(hwnd);
    // The window can be destroyed during the standard handling, so nothing after it runs unless
    // the handle is still a window.
    const LRESULT result = CKelEdit::WindowProc(WM_KILLFOCUS, wparam, lparam);
    if (!IsWindow(hwnd)) return result;
    // The caret stays where the selection began, moved by whatever the
    // focus change did to the text.
    const int after = GetWindowTextLengthA(hwnd);
    // Example: the selection began at 5 and the text went from 10 to 8 characters, so the caret is
    // at 3; the clamp keeps it within 0..after.
    const int caret = std::clamp(static_cast<int>(start) + after - before, 0, after);
    SendMessage(EM_SETSEL, static_cast<WPARAM>(caret), caret);
    SendMessage(EM_SCROLLCARET);
    return result;
}

LRESULT CKelComboEdit::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
    case WM_KEYDOWN:
        if (combo_ && (wparam == VK_UP || wparam == VK_DOWN || wparam == VK_F4)) {
            // The key is sent, not passed on, so the edit never handles these keys itself.
            return ::SendMessageA(combo_->GetSafeHwnd(), WM_KEYDOWN, wparam, lparam);
        }
        break;
    case WM_MOUSEMOVE: {
        const LRESULT result = CKelEdit::WindowProc(msg, wparam, lparam);
        if (combo_) combo_->TrackHover();
        return result;
    }
    case WM_KILLFOCUS:
        return OnKillFocus(wparam, lparam);
    default:
        break;
    }
    return CKelEdit::WindowProc(msg, wparam, lparam);
}
