/*
 * Builds dialog templates word by word in a WORD vector. The constructor writes the DLGTEMPLATE
 * header with its menu, class, title and font fields. Each AddItem appends one DLGITEMTEMPLATE and
 * raises the header's item count. KelGenericDialogTemplate keeps three built-in templates as
 * function-local statics and looks them up by id.
 */
#include "wnd/KelDialogTemplates.h"

CKelDialogTemplate::CKelDialogTemplate(DWORD style, DWORD exStyle, short cx, short cy, std::wstring_view title)
{
    // DS_SETFONT is always added because the constructor always writes the point size and face
    // name that the flag requires.
    PutDword(style | DS_SETFONT);
    PutDword(exStyle);
    // Word 4: style takes words 0 and 1, and exStyle takes words 2 and 3.
    words_.push_back(0);  // item count, raised by AddItem
    // x and y are 0; the four values are dialog units stored as raw WORDs.
    for (short value : {short(0), short(0), cx, cy}) words_.push_back(static_cast<WORD>(value));
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the system's dialog class
    PutText(title);
    // Point size of the font, 8.
    words_.push_back(8);
    PutText(L"MS Shell Dlg");
}

CKelDialogTemplate& CKelDialogTemplate::AddItem(WORD classAtom, std::wstring_view text, DWORD style, WORD id,
                                                short x, short y, short cx, short cy)
{
    // Each item template must begin on a DWORD boundary. After a header ending in an odd number of
    // words, one zero word is added.
    AlignToDword();
    PutDword(style | WS_CHILD | WS_VISIBLE);
    PutDword(0);
    for (short value : {x, y, cx, cy}) words_.push_back(static_cast<WORD>(value));
    words_.push_back(id);
    // 0xFFFF marks the next word as a predefined class atom rather than a class name.
    words_.push_back(0xFFFF);
    words_.push_back(classAtom);
    PutText(text);
    words_.push_back(0);  // no creation data
    // For example, after two AddItem calls words_[4] is 2.
    ++words_[4];          // cdit: after style and exStyle (two DWORDs)
    return *this;
}

void CKelDialogTemplate::AlignToDword()
{
    if (words_.size() % 2) words_.push_back(0);
}

void CKelDialogTemplate::PutDword(DWORD value)
{
    words_.push_back(LOWORD(value));
    words_.push_back(HIWORD(value));
}

void CKelDialogTemplate::PutText(std::wstring_view text)
{
    words_.insert(words_.end(), text.begin(), text.end());
    words_.push_back(0);
}

const DLGTEMPLATE* KelGenericDialogTemplate(UINT id)
{
    constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    // Built once, on the first call; the returned pointers stay valid as long as these statics
    // live.
    static const CKelDialogTemplate popup(kPopup, 0, 200, 100, L"");
    static const CKelDialogTemplate child(WS_CHILD | DS_CONTROL, 0, 200, 100, L"");
    static const CKelDialogTemplate okCancel = [] {
        CKelDialogTemplate dialog(kPopup, 0, 200, 100, L"");
        dialog.AddItem(0x0080, L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 90, 80, 50, 14)
            .AddItem(0x0080, L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, 145, 80, 50, 14);
        return dialog;
    }();
    switch (id) {
    case KEL_IDD_POPUP: return popup.Get();
    case KEL_IDD_CHILD: return child.Get();
    case KEL_IDD_OKCANCEL: return okCancel.Get();
    default: return nullptr;
    }
}
