#include "containers/ContainerXmlControl.h"

#include "action/KelString.h"
#include "ui/XmlControlOps.h"
#include "ui/XmlUISystem.h"
#include "ui/XmlWnd.h"

#include <string>
#include <string_view>

namespace {

namespace A = XmlControlArg;

// A control's qualified name, its window's name, a dot and its own as the
// definition writes it (dotted itself for nested controls), looked at in
// its two pieces rather than joined for every call.
class QualifiedName {
public:
    QualifiedName(std::string_view window, std::string_view control) : window_(window), control_(control) {}

    size_t Size() const { return window_.size() + 1 + control_.size(); }
    char At(size_t i) const
    {
        return i < window_.size() ? window_[i] : i == window_.size() ? '.' : control_[i - window_.size() - 1];
    }
    // Whether the name begins with text.
    bool BeginsWith(std::string_view text) const
    {
        if (text.size() <= window_.size()) return window_.substr(0, text.size()) == text;
        return text.substr(0, window_.size()) == window_ && text[window_.size()] == '.' &&
               control_.substr(0, text.size() - window_.size() - 1) == text.substr(window_.size() + 1);
    }

private:
    std::string_view window_;
    std::string_view control_;
};

// The descendant of window with that qualified name.
XmlWnd* FindDescendant(const XmlWnd& window, const QualifiedName& name)
{
    for (XmlWnd* child : window.GetChildren()) {
        const std::string& childName = child->GetName();
        if (childName.size() > name.Size() || !name.BeginsWith(childName)) continue;
        if (childName.size() == name.Size()) return child;
        // Nested controls carry their container's name in front of theirs.
        if (name.At(childName.size()) == '.') {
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
    if (CKelVariant* name = in.Find(A::kWindow)) return ui->FindXmlWnd(name->AsString(), nullptr);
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
    const std::string_view name = control->AsString();
    if (name.empty()) return nullptr;
    return FindDescendant(*window, QualifiedName(window->GetName(), name));
}

long ContainerXmlControl::Invoke(const char* method, CKelVariant* args, CKelVariant* result)
{
    const CKelLowerName name(method ? method : "");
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
