#pragma once
#include <windows.h>

#include <string_view>
#include <vector>

// Generic dialog templates the layer carries, for dialogs whose application
// supplies none. FindTemplate looks them up after the application's and the
// module's own dialog resources, so an application resource of the same id
// wins.
enum : UINT {
    KEL_IDD_POPUP = 30001,     // empty captioned popup, 200 x 100 dialog units
    KEL_IDD_CHILD = 30002,     // empty borderless child (DS_CONTROL), 200 x 100
    KEL_IDD_OKCANCEL = 30003,  // captioned popup with "OK" (IDOK, default) and "Cancel" (IDCANCEL)
};

// The generic template of that id, or null.
const DLGTEMPLATE* KelGenericDialogTemplate(UINT id);

// Builds an in-memory dialog template (DLGTEMPLATE with its items, font
// "MS Shell Dlg" 8 point); the buffer stays valid while the builder lives.
class CKelDialogTemplate {
public:
    CKelDialogTemplate(DWORD style, DWORD exStyle, short cx, short cy, std::wstring_view title);

    // A control of a predefined class: 0x0080 button, 0x0081 edit, 0x0082 static.
    CKelDialogTemplate& AddItem(WORD classAtom, std::wstring_view text, DWORD style, WORD id, short x,
                                short y, short cx, short cy);

    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void AlignToDword();
    void PutDword(DWORD value);
    void PutText(std::wstring_view text);

    std::vector<WORD> words_;
};
