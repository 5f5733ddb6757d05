/*
 * Builds and runs a skinned dialog from its definition. Create loads the skin, picks the template
 * by resid, and either runs the dialog modally or creates it modeless. OnInitDialog runs during
 * that creation: it shapes, captions, places and starts up the window, and it stores the StartUp
 * result in startedUp_, which the modeless path reads after CreateModeless returns. WindowProc
 * routes mouse, paint, erase and hit-test messages through the skin. A dialog that registered with
 * a popup owner during a modal loop unregisters on WM_DESTROY.
 */
#include "ui/XmlDialog.h"

int XmlDialog::Create(HWND parent)
{
    const XmlDialogContainerProperty* property = TypedProperty();
    if (!property) return 0;
    skin_.Load(*property);
    parent = ParentFor(parent);
    const DLGTEMPLATE* dialogTemplate = FindTemplate(static_cast<UINT>(property->resid));

    if (property->modal) {
        SetReleaseFlag(false);
        // DoModal returns when the dialog ends, and its result becomes Create's return value once
        // ReleaseObject has run.
        const int result = static_cast<int>(DoModal(dialogTemplate, parent));
        ReleaseObject();
        return result;
    }

    // With no parent, a modeless dialog is owned by the main window when one exists.
    if (!parent) {
        if (const CKelWindow* mainWnd = GetMainWnd()) parent = mainWnd->GetSafeHwnd();
    }
    if (!CreateModeless(dialogTemplate, parent)) return 0;
    // OnInitDialog set startedUp_ during CreateModeless. Zero means StartUp failed, so the window
    // is destroyed and Create reports 0.
    if (!startedUp_) {
        // The caller deletes the object of a failed create.
        SetReleaseFlag(false);
        DestroyWindow();
        return 0;
    }
    const HWND hwnd = GetSafeHwnd();
    // Only a definition whose ex-style has WS_EX_TOPMOST is raised to the topmost z-order, and its
    // position and size are kept.
    if (property->GetExStyle() & WS_EX_TOPMOST) {
        SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    UpdateWindow(hwnd);
    ::ShowWindow(hwnd, SW_SHOW);
    SetFocus(hwnd);
    return 1;
}

BOOL XmlDialog::OnInitDialog()
{
    CKelDialog::OnInitDialog();
    const HWND hwnd = GetSafeHwnd();
    const XmlContainerProperty& property = Prop();
    ApplyRegion();
    // StartUp's result is kept for Create, which checks it only on the modeless path.
    startedUp_ = StartUp();
    XmlContainerSkin::SetIcons(hwnd, property);
    SetWindowTextA(hwnd, XmlContainerSkin::Caption(property).c_str());

    const CKelWindow* mainWnd = GetMainWnd();
    // Position and size come from the definition, measured against the main window, or against
    // null when there is none.
    const RECT rect = property.TopLevelRect(mainWnd ? mainWnd->GetSafeHwnd() : nullptr);
    SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);

    const HWND parent = GetParent(hwnd);
    XmlWnd* owner = XmlWnd::FromHwnd(parent);
    // Registers with the parent only while a modal loop runs and the parent is a popup XmlWnd.
    // modalOwner_ records the parent so WM_DESTROY can undo the registration.
    if (IsModalLoopRunning() && owner && (GetWindowLongA(parent, GWL_STYLE) & WS_POPUP)) {
        owner->AddModalChild(hwnd);
        modalOwner_ = parent;
    }
    return TRUE;
}

LRESULT XmlDialog::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    // The skin sees every message first, and any message it handles ends here with TRUE.
    if (skin_.OnMouseMessage(GetSafeHwnd(), Prop(), msg, lparam)) return TRUE;
    switch (msg) {
    case WM_PAINT:
        skin_.Paint(GetSafeHwnd(), Prop(), nullptr);
        return 0;
    case WM_PRINTCLIENT:
        skin_.Paint(GetSafeHwnd(), Prop(), nullptr, reinterpret_cast<HDC>(wparam));
        return 0;
    case WM_ERASEBKGND:
        // Returning 1 skips the default erase when Paint draws a colour or an image. Otherwise the
        // default erase runs.
        if (!Prop().HasBgColor() && Prop().GetBgImage().empty()) break;
        return 1;
    case WM_NCHITTEST:
        // The default hit-test result is passed to the skin, which may replace it.
        return XmlContainerSkin::HitTest(GetSafeHwnd(), Prop(), lparam, CKelDialog::WindowProc(msg, wparam, lparam));
    case WM_DESTROY:
        // Performs a close of the owner that waited for this dialog.
        if (XmlWnd* owner = XmlWnd::FromHwnd(modalOwner_)) {
            // Cleared before the call, so the owner is unregistered at most once.
            modalOwner_ = nullptr;
            owner->RemoveModalChild(GetSafeHwnd());
        }
        break;
    default:
        break;
    }
    return CKelDialog::WindowProc(msg, wparam, lparam);
}
