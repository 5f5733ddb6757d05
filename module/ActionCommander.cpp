#include "module/ActionCommander.h"

#include "action/ActionFactory.h"
#include "ui/XmlCommandInfo.h"

namespace {

// The event's six children, after the decoded ones a window added.
void FillArgs(CKelVariant& args, const _st_XMLCOMMANDINFO& command, HWND hwnd, WPARAM wparam, LPARAM lparam)
{
    args.Child("hwnd").SetPointer(hwnd);
    args.Child("wparam").SetPointer(static_cast<UINT_PTR>(wparam));
    args.Child("lparam").SetPointer(static_cast<UINT_PTR>(lparam));
    args.Child("name").SetString(command.name.c_str());
    args.Child("nNotifyCode").SetPointer(static_cast<UINT_PTR>(static_cast<unsigned>(command.notify)));
    args.Child("windowmsg").SetPointer(static_cast<UINT_PTR>(static_cast<unsigned>(command.msg)));
}

} // namespace

int ActionCommander::Execute(const _st_XMLCOMMANDINFO* command, HWND hwnd, WPARAM wparam, LPARAM lparam)
{
    if (!command) return 1;
    CKelVariant args;
    FillArgs(args, *command, hwnd, wparam, lparam);
    CallAction(command->action.c_str(), command->method.c_str(), &args, nullptr, command->module.c_str());
    return 1;
}

int ActionCommander::Execute(const _st_XMLCOMMANDINFO* command, HWND hwnd, WPARAM wparam, LPARAM lparam,
                             const CKelVariant& details, CKelVariant& answer)
{
    if (!command) return 1;
    CKelVariant args(details);
    FillArgs(args, *command, hwnd, wparam, lparam);
    CallAction(command->action.c_str(), command->method.c_str(), &args, &answer, command->module.c_str());
    return 1;
}
