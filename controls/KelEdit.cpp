/*
 * A standard EDIT coloured by state. SetStateColors keeps text, background and brush for each
 * state, CurrentState picks one from enabled and focus, and the reflected WM_CTLCOLOR answer
 * applies it. Every message passes through the edit skin, which keeps the frame and the skinned
 * bars. Focus and enable changes repaint the whole control so the new state's colours cover all
 * the text.
 */
#include "controls/KelEdit.h"

#include "action/KelString.h"

#include <string>

CKelEdit::CKelEdit()
{
    // System colours until SetStateColors replaces them; the disabled state uses the button face
    // as its background.
    SetStateColors(kFocused, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW));
    SetStateColors(kUnfocused, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW));
    SetStateColors(kDisabled, GetSysColor(COLOR_GRAYTEXT), GetSysColor(COLOR_BTNFACE));
}

BOOL CKelEdit::CreateEdit(DWORD exStyle, DWORD style, const RECT& rect, HWND parent, UINT id)
{
    if (!Create("EDIT", "", style | WS_CHILD, exStyle, rect, parent, id)) return FALSE;
    // Attach comes after Create because the skin needs the window's handle and its parent to make
    // the bars.
    skin_.Attach(GetSafeHwnd(), style, exStyle);
    return TRUE;
}

void CKelEdit::SetStateColors(State state, COLORREF text, COLORREF background)
{
    Colours& colours = colours_[state];
    colours.text = text;
    colours.background = background;
    colours.brush = CKelBrush::Get(background, false);
    // Only the state now on screen needs a repaint; the other states' colours show when the state
    // changes.
    if (GetSafeHwnd() && CurrentState() == state) InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
}

CKelEdit::State CKelEdit::CurrentState() const
{
    const HWND hwnd = GetSafeHwnd();
    if (!IsWindowEnabled(hwnd)) return kDisabled;
    return GetFocus() == hwnd ? kFocused : kUnfocused;
}

HBRUSH CKelEdit::OnReflectedCtlColor(UINT msg, HDC dc)
{
    // A read-only or disabled edit asks with WM_CTLCOLORSTATIC.
    if (msg != WM_CTLCOLOREDIT && msg != WM_CTLCOLORSTATIC) return nullptr;
    const Colours& colours = colours_[CurrentState()];
    if (const auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT))) SelectObject(dc, font);
    ::SetTextColor(dc, colours.text);
    ::SetBkColor(dc, colours.background);
    ::SetBkMode(dc, OPAQUE);
    return colours.brush ? colours.brush->Handle() : nullptr;
}

LRESULT CKelEdit::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    const auto standard = [this](UINT m, WPARAM w, LPARAM l) { return CKelWindow::WindowProc(m, w, l); };
    if (msg == WM_SETTEXT && lparam) {
        // Half a character at the end is not kept, as no control draws it.
        const std::string_view text = reinterpret_cast<const char*>(lparam);
        const std::string_view kept = KelWholeCharacters(text);
        if (kept.size() != text.size()) {
            // The trimmed text is copied so it ends with a terminator; the copy lives until the
            // routed call returns.
            const std::string copy(kept);
            return skin_.Route(msg, wparam, reinterpret_cast<LPARAM>(copy.c_str()), standard);
        }
    }
    const LRESULT result = skin_.Route(msg, wparam, lparam, standard);
    switch (msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        // The state's colours for the whole text.
        InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
        break;
    default:
        break;
    }
    return result;
}
