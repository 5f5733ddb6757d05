/*
 * Runs dialogs built from in-memory templates through the window layer, either modeless or inside
 * a modal loop of its own. CreateIndirect hands the object to DialogProc through the thread's
 * expected-object slot; DialogProc then binds and subclasses the dialog, so later messages reach
 * WindowProc first and the system's dialog procedure afterwards. modalRunning_, modalEnded_ and
 * result_ are shared by DoModal, EndDialog and CreateModeless. EndDialog only flags the loop to
 * stop and never destroys a modal dialog itself, so DoModal tears the dialog down after its loop
 * exits.
 */
#include "wnd/KelDialog.h"

namespace {

const DLGTEMPLATE* TemplateResource(HMODULE module, UINT id)
{
    // Null when the module has no RT_DIALOG resource of that id or it cannot be loaded; the locked
    // pointer points into the module's loaded image.
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_DIALOG));
    if (!resource) return nullptr;
    HGLOBAL loaded = LoadResource(module, resource);
    return loaded ? static_cast<const DLGTEMPLATE*>(LockResource(loaded)) : nullptr;
}

} // namespace

const DLGTEMPLATE* CKelDialog::FindTemplate(UINT id)
{
    // The process's executable is searched first, then the module holding the layer's code, so an
    // application resource of the same id wins.
    if (const DLGTEMPLATE* found = TemplateResource(GetModuleHandleA(nullptr), id)) return found;
    return TemplateResource(ModuleInstance(), id);
}

bool CKelDialog::IsRunningModal(HWND hwnd)
{
    // dynamic_cast yields null for layer windows that are not dialogs, and FromHandlePermanent
    // yields null for unbound handles.
    auto* dialog = dynamic_cast<CKelDialog*>(FromHandlePermanent(hwnd));
    return dialog && dialog->modalRunning_;
}

// The system's dialog procedure calls this one: the object is bound (and the
// dialog subclassed, so WindowProc sees its messages) at the first call.
INT_PTR CALLBACK CKelDialog::DialogProc(HWND hwnd, UINT msg, WPARAM, LPARAM)
{
    // Bound dialogs are found in the handle map. Otherwise the first message to reach here takes
    // the object that CreateIndirect left in the thread's expected slot.
    auto* dialog = dynamic_cast<CKelDialog*>(FromHandlePermanent(hwnd));
    if (!dialog) {
        dialog = dynamic_cast<CKelDialog*>(TakeExpected());
        // Subclassing replaces the dialog's procedure with KelWndProc; DefaultProc then chains
        // back to the saved system procedure, which calls this function again.
        if (!dialog || !dialog->Bind(hwnd, true)) return FALSE;
    }
    // Only WM_INITDIALOG gets an answer; FALSE for everything else leaves the default dialog
    // processing to the system.
    return msg == WM_INITDIALOG ? dialog->OnInitDialog() : FALSE;
}

BOOL CKelDialog::CreateIndirect(const DLGTEMPLATE* dialogTemplate, HWND parent)
{
    // Refuses a null template, an object already bound to a window, and temporary objects.
    if (!dialogTemplate || GetSafeHwnd() || IsTemporary()) return FALSE;
    HWND hwnd = nullptr;
    {
        // Sets the thread's expected object for DialogProc and holds off auto-deletion while the
        // dialog is being created.
        CreationScope creating(this);
        hwnd = CreateDialogIndirectParamA(ModuleInstance(), dialogTemplate, parent, &DialogProc, 0);
    }
    // Success needs both a window and that DialogProc bound it to this object.
    return hwnd != nullptr && GetSafeHwnd() == hwnd;
}

BOOL CKelDialog::CreateModeless(const DLGTEMPLATE* dialogTemplate, HWND parent)
{
    // With modalRunning_ false, a later EndDialog destroys the window instead of ending a loop.
    modalRunning_ = false;
    result_ = -1;
    return CreateIndirect(dialogTemplate, parent);
}

INT_PTR CKelDialog::DoModal(const DLGTEMPLATE* dialogTemplate, HWND parent)
{
    INT_PTR result = -1;
    {
        // The guard holds off the object's deletion. result_ is copied to a local inside this
        // block because the object may be gone once the block ends.
        UseGuard inUse(this);
        modalEnded_ = false;
        result_ = -1;
        // The root of the parent is disabled, and only if it was enabled, so the owner is
        // re-enabled only when this call disabled it.
        HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
        const bool disableOwner = owner && IsWindowEnabled(owner);
        if (disableOwner) EnableWindow(owner, FALSE);
        // Set before creation, so an EndDialog during WM_INITDIALOG only sets modalEnded_ and the
        // loop below is skipped.
        modalRunning_ = true;
        // EndDialog may already have run inside WM_INITDIALOG.
        if (CreateIndirect(dialogTemplate, parent) && !modalEnded_) {
            ::ShowWindow(GetSafeHwnd(), SW_SHOWNORMAL);
            MSG msg;
            // The loop also stops once the window is gone: WM_NCDESTROY unbinds it, which makes
            // GetSafeHwnd null. Keyboard navigation is not done here; the layer's message hook
            // pre-translates every removed message.
            while (!modalEnded_ && GetSafeHwnd()) {
                const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
                // GetMessageA returns -1 on failure; breaking avoids spinning on a failing call.
                if (got == -1) break;
                if (got == 0) {
                    // WM_QUIT is taken from the queue by GetMessage, so it is posted again with
                    // its exit code for the outer loop.
                    PostQuitMessage(static_cast<int>(msg.wParam));
                    result_ = -1;
                    break;
                }
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        modalRunning_ = false;
        // The owner is enabled before the dialog goes, so activation returns to it.
        if (disableOwner) EnableWindow(owner, TRUE);
        // The dialog still exists on each path out of the loop except when it destroyed itself.
        if (GetSafeHwnd()) ::DestroyWindow(GetSafeHwnd());
        result = result_;
    }
    return result;
}

void CKelDialog::EndDialog(int result)
{
    // The code is stored first in both modes, so a modeless dialog's result_ is also kept.
    result_ = result;
    if (modalRunning_) {
        modalEnded_ = true;
        // Wakes a loop that waits for a message when this is called from elsewhere.
        if (GetSafeHwnd()) PostMessageA(GetSafeHwnd(), WM_NULL, 0, 0);
        return;
    }
    DestroyWindow();
}

BOOL CKelDialog::OnInitDialog()
{
    return TRUE;
}

void CKelDialog::OnOK()
{
    EndDialog(IDOK);
}

void CKelDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

LRESULT CKelDialog::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    // BN_CLICKED is 0, so an Enter or Escape key turned into IDOK or IDCANCEL by IsDialogMessage,
    // or a menu command with these ids, also takes this path.
    if (msg == WM_COMMAND && HIWORD(wparam) == BN_CLICKED) {
        switch (LOWORD(wparam)) {
        case IDOK: OnOK(); return 0;
        case IDCANCEL: OnCancel(); return 0;
        default: break;
        }
    }
    return CKelWindow::WindowProc(msg, wparam, lparam);
}

BOOL CKelDialog::PreTranslateMessage(MSG* msg)
{
    // Only keyboard messages go to IsDialogMessageA, so mouse and other messages keep their normal
    // dispatch.
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
    return IsDialogMessageA(GetSafeHwnd(), msg);
}
