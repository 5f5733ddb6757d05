/*
 * Turns script calls into window work on the XmlUISystem singleton: creating windows and modals by
 * name, closing one window or every window of a name, ending dialogs, and finding or showing
 * windows. Arguments are named children of one variant, which the helpers in the unnamed namespace
 * turn into windows or handles. SetBridges stores the commander and custom creator in file globals
 * that Initialize later passes on, so SetBridges has to run first or nulls are passed on.
 * CreateWnd and CreateModal return E_FAIL until a live main window exists.
 */
#include "containers/ContainerXmlUISystem.h"

#include "action/ActionFactory.h"
#include "containers/ContainerSupport.h"
#include "ui/XmlUIFactory.h"
#include "ui/XmlUISystem.h"
#include "ui/XmlWnd.h"
#include "wnd/KelDialog.h"

namespace {

XmlScriptCommander* g_commander = nullptr;
XmlCustomObjectCreator* g_creator = nullptr;

// The window named by "hwnd" (when present; a dead handle finds none) or else
// by "name" (for closing: one no posted close is on its way to, while any).
CKelWindow* FindWindowArg(CKelVariant& in, bool closing = false)
{
    // "hwnd" wins over "name" when both are given; a handle that no longer names a window yields
    // null instead of a wrapper for a dead handle.
    if (in.HasChild("hwnd")) {
        const auto hwnd = static_cast<HWND>(in.Child("hwnd").GetPointer());
        return IsWindow(hwnd) ? CKelWindow::FromHandle(hwnd) : nullptr;
    }
    if (in.HasChild("name")) {
        const XmlWnd* window = XmlUISystem::Instance()->FindXmlWnd(in.Child("name").AsString(), nullptr, closing);
        return window ? window->AsWnd() : nullptr;
    }
    return nullptr;
}

bool MainWindowLives()
{
    const CKelWindow* mainWnd = CKelWindow::GetMainWnd();
    return mainWnd && IsWindow(mainWnd->GetSafeHwnd());
}

// The handle of a window object from the script; null unless the value is of
// the pointer kind and the UI system holds a live window at that address (a
// made-up or stale address must never be dereferenced).
HWND WindowObjectArg(const CKelVariant& value)
{
    // Any other kind, such as a string or a number, yields null, so a bad "parent" falls back to
    // no parent.
    if (value.Kind() != VT_UI4) return nullptr;
    const CKelWindowBase* window = XmlUISystem::Instance()->FindLiveWnd(value.GetPointer());
    return window ? window->GetSafeHwnd() : nullptr;
}

HWND ParentArg(CKelVariant& in)
{
    return in.HasChild("parent") ? WindowObjectArg(in.Child("parent")) : nullptr;
}

const CKelVariant* UserDataArg(CKelVariant& in)
{
    return in.HasChild("userdata") ? &in.Child("userdata") : nullptr;
}

void Close(HWND hwnd, bool immediately)
{
    // A sent WM_CLOSE is handled before Close returns; the two posted forms close later from the
    // message loop, an XmlWnd through its own PostClose and any other window through a plain
    // WM_CLOSE.
    if (immediately) {
        SendMessageA(hwnd, WM_CLOSE, 0, 0);
    } else if (XmlWnd* window = XmlWnd::FromHwnd(hwnd)) {
        window->PostClose();
    } else {
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
    }
}

} // namespace

ContainerXmlUISystem::ContainerXmlUISystem()
{
    RegisterOwn("GetXmlUISystem", &ContainerXmlUISystem::GetXmlUISystem);
    RegisterOwn("Initialize", &ContainerXmlUISystem::Initialize);
    RegisterOwn("CreateMainWnd", &ContainerXmlUISystem::CreateMainWnd);
    RegisterOwn("CreateWnd", &ContainerXmlUISystem::CreateWnd);
    RegisterOwn("CreateModal", &ContainerXmlUISystem::CreateModal);
    RegisterOwn("DestroyWnd", &ContainerXmlUISystem::DestroyWnd);
    RegisterOwn("DestroyAllWndByName", &ContainerXmlUISystem::DestroyAllWndByName);
    RegisterOwn("DestroyAllPopup", &ContainerXmlUISystem::DestroyAllPopup);
    RegisterOwn("DestroyAllModal", &ContainerXmlUISystem::DestroyAllModal);
    RegisterOwn("EndDialog", &ContainerXmlUISystem::EndDialog);
    RegisterOwn("FindWindow", &ContainerXmlUISystem::FindWindow);
    RegisterOwn("ShowWindow", &ContainerXmlUISystem::ShowWindow);
}

long ContainerXmlUISystem::GetXmlUISystem(CKelVariant*, CKelVariant* result)
{
    return ReturnSystem(XmlUISystem::Instance(), result);
}

void ContainerXmlUISystem::SetBridges(XmlScriptCommander* commander, XmlCustomObjectCreator* creator)
{
    g_commander = commander;
    g_creator = creator;
}

long ContainerXmlUISystem::Initialize(CKelVariant*, CKelVariant*)
{
    XmlUISystem::Instance()->SetCommander(g_commander);
    XmlUIFactory::Instance()->SetCustomCreator(g_creator);
    return S_OK;
}

long ContainerXmlUISystem::CreateMainWnd(CKelVariant*, CKelVariant*)
{
    if (XmlWnd* window = XmlUISystem::Instance()->CreateWindowByName("MainWindow", nullptr, nullptr)) {
        CKelWindow::SetMainWnd(window->AsWnd());
    }
    return S_OK;
}

long ContainerXmlUISystem::CreateWnd(CKelVariant* args, CKelVariant* result)
{
    if (!MainWindowLives()) return E_FAIL;
    CKelVariant scratch;
    CKelVariant& in = ArgsOf(args, scratch);
    XmlWnd* window =
        XmlUISystem::Instance()->CreateWindowByName(in.Child("name").AsString(), ParentArg(in), UserDataArg(in));
    // The "wnd" child gets the window object, or null when creation under this name failed; the
    // return stays S_OK either way.
    if (result) result->Child("wnd").SetPointer(window ? window->AsWnd() : nullptr);
    return S_OK;
}

long ContainerXmlUISystem::CreateModal(CKelVariant* args, CKelVariant* result)
{
    if (!MainWindowLives()) return E_FAIL;
    if (IsIconic(CKelWindow::GetMainWnd()->GetSafeHwnd())) CallAction("ContainerScreenSystem", "RestoreWindow");
    CKelVariant scratch;
    CKelVariant& in = ArgsOf(args, scratch);
    const int code = XmlUISystem::Instance()->RunModalByName(in.Child("name").AsString(), ParentArg(in), UserDataArg(in));
    if (result) result->Child("result").SetInt(code);
    // The modal's code is both stored in the "result" child and returned as it is.
    return code;
}

long ContainerXmlUISystem::DestroyWnd(CKelVariant* args, CKelVariant*)
{
    CKelVariant scratch;
    CKelVariant& in = ArgsOf(args, scratch);
    // immediately picks a sent close, done before this returns, or a posted one; only for the
    // posted one is the search told it is closing.
    const bool immediately = in.Child("immediately").AsInt() != 0;
    const CKelWindow* window = FindWindowArg(in, !immediately);
    if (!window) return E_FAIL;
    Close(window->GetSafeHwnd(), immediately);
    return S_OK;
}

long ContainerXmlUISystem::DestroyAllWndByName(CKelVariant* args, CKelVariant*)
{
    CKelVariant scratch;
    CKelVariant& in = ArgsOf(args, scratch);
    const std::string name = in.Child("name").AsString();
    const bool immediately = in.Child("immediately").AsInt() != 0;
    XmlUISystem* ui = XmlUISystem::Instance();
    // E_FAIL only when no window has the name at all; otherwise the loop closes every match.
    XmlWnd* window = ui->FindXmlWnd(name, nullptr);
    if (!window) return E_FAIL;
    // Each pass unregisters the found window, so the next FindXmlWnd finds another one. Example:
    // three windows of one name take three passes, and the fourth lookup returns null.
    while (window) {
        const HWND hwnd = window->GetHwnd();
        // A window without a handle stops the loop with E_FAIL; windows closed before it stay
        // closed.
        if (!hwnd) return E_FAIL;
        // Out of the list first: a sent close releases the object.
        ui->UnregisterWnd(window);
        Close(hwnd, immediately);
        window = ui->FindXmlWnd(name, nullptr);
    }
    return S_OK;
}

long ContainerXmlUISystem::DestroyAllPopup(CKelVariant* args, CKelVariant*)
{
    XmlUISystem::Instance()->CloseAllPopups(args ? args->AsInt() : 1);
    return S_OK;
}

long ContainerXmlUISystem::DestroyAllModal(CKelVariant* args, CKelVariant*)
{
    // With no args, or an argument that is not a live window object, null is passed to
    // EndAllModals.
    XmlUISystem::Instance()->EndAllModals(args ? WindowObjectArg(*args) : nullptr);
    return S_OK;
}

long ContainerXmlUISystem::EndDialog(CKelVariant* args, CKelVariant*)
{
    CKelVariant scratch;
    CKelVariant& in = ArgsOf(args, scratch);
    // Only a window whose object is a CKelDialog can end; any other found window gives E_FAIL like
    // a missing one.
    auto* dialog = dynamic_cast<CKelDialog*>(FindWindowArg(in));
    if (!dialog) return E_FAIL;
    dialog->EndDialog(in.Child("result").AsInt());
    return S_OK;
}

long ContainerXmlUISystem::FindWindow(CKelVariant* args, CKelVariant* result)
{
    CKelVariant scratch;
    CKelVariant& in = ArgsOf(args, scratch);
    CKelWindow* window = FindWindowArg(in);
    if (result) result->SetPointer(window);
    // The window address doubles as the return value: a found window returns non-zero, and none
    // returns 0, the same as S_OK.
    return static_cast<long>(reinterpret_cast<UINT_PTR>(window));
}

long ContainerXmlUISystem::ShowWindow(CKelVariant* args, CKelVariant*)
{
    CKelVariant scratch;
    CKelVariant& in = ArgsOf(args, scratch);
    CKelWindow* window = FindWindowArg(in);
    if (!window) return E_FAIL;
    window->ShowWindow(in.Child("cmdshow").AsInt());
    return S_OK;
}
