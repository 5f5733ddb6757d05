#include "containers/ContainerXmlControl.h"

#include "action/KelString.h"
#include "ui/XmlControlOps.h"
#include "ui/XmlUISystem.h"
#include "ui/XmlWnd.h"

#include <string>

namespace {

namespace A = XmlControlArg;

// The descendant of window with that qualified name.
XmlWnd* FindDescendant(const XmlWnd& window, const std::string& name)
{
    for (XmlWnd* child : window.GetChildren()) {
        if (child->GetName() == name) return child;
        // Nested controls carry their container's name in front of theirs.
        const std::string& prefix = child->GetName();
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 && name[prefix.size()] == '.') {
            if (XmlWnd* found = FindDescendant(*child, name)) return found;
        }
    }
    return nullptr;
}

XmlWnd* FindWindowOf(CKelVariant& in)
{
    XmlUISystem* ui = XmlUISystem::Instance();
    if (const CKelVariant* object = in.Find(A::kWnd)) {
        // Only an address the UI system holds a live window at is looked at.
        const CKelWindowBase* window = object->Kind() == VT_UI4 ? ui->FindLiveWnd(object->GetPointer()) : nullptr;
        return window ? XmlWnd::FromHwnd(window->GetSafeHwnd()) : nullptr;
    }
    if (CKelVariant* name = in.Find(A::kWindow)) return XmlWnd::FromObject(ui->FindWnd(name->AsString(), nullptr));
    return nullptr;
}

} // namespace

XmlWnd* ContainerXmlControl::FindControl(CKelVariant& in)
{
    if (const CKelVariant* handle = in.Find(A::kHwnd)) {
        const auto hwnd = static_cast<HWND>(handle->GetPointer());
        return IsWindow(hwnd) ? XmlWnd::FromHwnd(hwnd) : nullptr;
    }
    XmlWnd* window = FindWindowOf(in);
    if (!window || !window->GetHwnd()) return nullptr;
    CKelVariant* control = in.Find(A::kControl);
    if (!control) return window;
    const std::string name = control->AsString();
    if (name.empty()) return nullptr;
    return FindDescendant(*window, window->GetName() + "." + name);
}

long ContainerXmlControl::Invoke(const char* method, CKelVariant* args, CKelVariant* result)
{
    const std::string name = KelLower(method ? method : "");
    CKelVariant scratch;
    CKelVariant& in = ArgsOf(args, scratch);
    XmlWnd* control = FindControl(in);
    const XmlControlOp* op = control && control->GetHwnd() ? XmlControlOps::Find(*control, name) : nullptr;
    // Checked only when the control has no such operation: the common case pays nothing for it.
    if (!op && !XmlControlOps::Knows(name)) return ActionElement::Invoke(method, args, result);
    XmlControlCall call(in, result);
    const long status = op && op->run(*control, call) ? S_OK : E_FAIL;
    return Complete(name, status, args, result);
}
