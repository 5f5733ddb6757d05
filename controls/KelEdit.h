#pragma once
#include "action/KelBrush.h"
#include "action/KelPtr.h"
#include "controls/KelEditSkin.h"
#include "wnd/KelWindow.h"

#include <windows.h>

#include <array>
#include <utility>

// A standard EDIT in the colours of its state (focused, enabled without the
// focus, disabled), answered through its parent's reflected WM_CTLCOLOREDIT,
// with the frame and skinned scroll bars of CKelEditSkin.
class CKelEdit : public CKelWindow {
public:
    enum State { kFocused, kUnfocused, kDisabled, kStateCount };
    static constexpr DWORD kImeLeave = CKelEditSkin::kImeLeave;

    CKelEdit();

    // An "EDIT" with WS_CHILD added; the styles asked for decide the frame and
    // the skinned bars.
    BOOL CreateEdit(DWORD exStyle, DWORD style, const RECT& rect, HWND parent, UINT id);

    void SetConversionMode(DWORD mode) { CKelEditSkin::SetConversionMode(GetSafeHwnd(), mode); }
    void SetStateColors(State state, COLORREF text, COLORREF background);
    void SetColors(const CKelColorSet& colors) { skin_.SetColors(colors); }
    void SetScrollSkins(CKelScrollSkin vertical, CKelScrollSkin horizontal)
    {
        skin_.SetScrollSkins(std::move(vertical), std::move(horizontal));
    }

    CKelEditSkin& Skin() { return skin_; }
    State CurrentState() const;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;
    HBRUSH OnReflectedCtlColor(UINT msg, HDC dc) override;

private:
    struct Colours {
        COLORREF text = 0;
        COLORREF background = 0;
        CKelPtr<CKelBrush> brush;
    };

    std::array<Colours, kStateCount> colours_;
    CKelEditSkin skin_;
};
