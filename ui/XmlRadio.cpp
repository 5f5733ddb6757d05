/*
 * Creates the radio button and keeps its TAB target's visibility in step with its check, both at
 * start-up and on each change.
 */
#include "ui/XmlRadio.h"

int XmlRadio::OnCreated()
{
    SetupButton();
    if (Prop().StartsChecked()) SendMessage(BM_SETCHECK, BST_CHECKED);
    // Posted rather than called, so that the target sibling can be created before the first
    // ShowTab.
    if (!Prop().tabTarget.empty()) PostMessageA(GetSafeHwnd(), WM_SHOW_TAB, 0, 0);
    return 1;
}

void XmlRadio::ShowTab() const
{
    const XmlWnd* tab = Sibling(Prop().tabTarget);
    // A target not found, or not yet created, is skipped silently.
    if (!tab || !tab->GetHwnd()) return;
    const bool checked = ::SendMessageA(GetSafeHwnd(), BM_GETCHECK, 0, 0) == BST_CHECKED;
    ::ShowWindow(tab->GetHwnd(), checked ? SW_SHOW : SW_HIDE);
}

LRESULT XmlRadio::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (msg != WM_SHOW_TAB) return XmlButtonBaseT::WindowProc(msg, wparam, lparam);
    ShowTab();
    return 0;
}

XmlControlOpList XmlRadio::ScriptOps()
{
    return XmlCheckableScriptOps();
}
