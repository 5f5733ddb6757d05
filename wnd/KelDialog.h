#pragma once
#include "wnd/KelWindow.h"

#include <windows.h>

// CKelDialog: a dialog built from an in-memory template, modal (DoModal runs
// the dialog's own message loop until EndDialog) or modeless (CreateModeless).
// Its messages go through WindowProc like any window of the layer; the
// system's dialog procedure still does the default dialog processing.
class CKelDialog : public CKelWindow {
public:
    // The dialog's end code, or -1 when the dialog cannot be made or the loop
    // ends on WM_QUIT (which is posted again for the outer loop).
    INT_PTR DoModal(const DLGTEMPLATE* dialogTemplate, HWND parent);
    BOOL CreateModeless(const DLGTEMPLATE* dialogTemplate, HWND parent);

    // Modal: ends the loop with that code. Modeless: destroys the dialog.
    void EndDialog(int result);

    bool IsModalLoopRunning() const { return modalRunning_; }
    // Whether hwnd is a dialog of the layer that is running its modal loop.
    static bool IsRunningModal(HWND hwnd);

    // A template found by id: the application's dialog resources first, then
    // the module's; null when neither has it.
    static const DLGTEMPLATE* FindTemplate(UINT id);

protected:
    // WM_INITDIALOG: TRUE lets the system set the focus.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;
    // Keyboard navigation between the dialog's controls.
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
    BOOL CreateIndirect(const DLGTEMPLATE* dialogTemplate, HWND parent);

    bool modalRunning_ = false;
    bool modalEnded_ = false;
    INT_PTR result_ = -1;
};
