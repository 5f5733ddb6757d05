#pragma once
#include "controls/KelEdit.h"

#include <windows.h>

class CKelComboBox;

// The edit part of a CBS_DROPDOWN CKelComboBox, routed through this object
// once the standard combo box has made it. Up, Down and F4 go to the combo
// box as its own keys, the pointer over the edit is the pointer over the
// combo box, and a focus loss leaves a caret, not a selection.
class CKelComboEdit : public CKelEdit {
public:
    BOOL AttachToCombo(HWND edit, CKelComboBox& combo);

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;

private:
    LRESULT OnKillFocus(WPARAM wparam, LPARAM lparam);

    CKelComboBox* combo_ = nullptr;
};
