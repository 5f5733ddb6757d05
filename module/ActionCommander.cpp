/*
 * Turns a matched COMMAND entry into a script call. Both Execute overloads build an argument
 * variant, let FillArgs add the event's six children, and call CallAction with the entry's module,
 * action and method. The call's result goes only to ReportFailure, and both overloads return 1
 * whatever it was. The second overload starts from the caller's details and passes an answer
 * variant for the callee to fill.
 */
#include "module/ActionCommander.h"

#include "action/ActionFactory.h"
#include "services/KelDiagnostics.h"
#include "ui/XmlCommandInfo.h"
#include "ui/XmlWnd.h"

#include <cstdio>
#include <string>

namespace {

// The event's six children, after the decoded ones a window added.
void FillArgs(CKelVariant& args, const _st_XMLCOMMANDINFO& command, HWND hwnd, WPARAM wparam, LPARAM lparam)
{
    // In the second overload these children are set after the copied details, so each named child
    // ends up holding the event's value.
    args.Child("hwnd").SetPointer(hwnd);
    args.Child("wparam").SetPointer(static_cast<UINT_PTR>(wparam));
    args.Child("lparam").SetPointer(static_cast<UINT_PTR>(lparam));
    args.Child("name").SetString(command.name.c_str());
    // Casting to unsigned before widening keeps a negative code from being sign-extended: -1
    // becomes 0xFFFFFFFF, not an all-ones 64-bit value.
    args.Child("nNotifyCode").SetPointer(static_cast<UINT_PTR>(static_cast<unsigned>(command.notify)));
    args.Child("windowmsg").SetPointer(static_cast<UINT_PTR>(static_cast<unsigned>(command.msg)));
}

// A script call that failed is said on the diagnostics channel: a COMMAND
// naming a method nobody offers would otherwise do nothing, silently.
void ReportFailure(const _st_XMLCOMMANDINFO& command, HWND hwnd, long code)
{
    // Only negative codes count as failures, so positive success codes such as S_FALSE stay
    // silent.
    if (!KelDiagnostics::IsOn() || code >= 0) return;
    const XmlWnd* window = XmlWnd::FromHwnd(hwnd);
    char codeText[64];
    // For example, E_NOTIMPL gives "0x80004001 (no such element or method)".
    std::snprintf(codeText, sizeof codeText, "0x%08lX%s", static_cast<unsigned long>(code),
                  code == E_NOTIMPL ? " (no such element or method)" : "");
    char msgText[16];
    std::snprintf(msgText, sizeof msgText, "0x%04X", static_cast<unsigned>(command.msg));
    // The window name is "?" when the handle is not an XmlWnd.
    KelDiagnostics::Report("script call failed: " + command.module + "." + command.action + "." + command.method +
                           " answered " + codeText + " for COMMAND " + command.name + " (msg " + msgText +
                           ") of window " + (window ? window->GetName() : std::string("?")));
}

} // namespace

int ActionCommander::Execute(const _st_XMLCOMMANDINFO* command, HWND hwnd, WPARAM wparam, LPARAM lparam)
{
    // A null entry calls nothing but still answers 1.
    if (!command) return 1;
    CKelVariant args;
    FillArgs(args, *command, hwnd, wparam, lparam);
    ReportFailure(*command, hwnd,
                  CallAction(command->action.c_str(), command->method.c_str(), &args, nullptr, command->module.c_str()));
    return 1;
}

int ActionCommander::Execute(const _st_XMLCOMMANDINFO* command, HWND hwnd, WPARAM wparam, LPARAM lparam,
                             const CKelVariant& details, CKelVariant& answer)
{
    if (!command) return 1;
    CKelVariant args(details);
    FillArgs(args, *command, hwnd, wparam, lparam);
    ReportFailure(*command, hwnd,
                  CallAction(command->action.c_str(), command->method.c_str(), &args, &answer, command->module.c_str()));
    return 1;
}
