#include "ui/XmlUISystem.h"

#include "action/KelObject.h"
#include "ui/XmlDescriptor.h"
#include "ui/XmlScriptCommander.h"

#include <algorithm>

XmlUISystem::XmlUISystem() : descriptors_(100), windows_(100) {}

XmlUISystem::~XmlUISystem() = default;

int XmlUISystem::RegisterDescriptor(const CKelPtr<XmlDescriptor>& descriptor)
{
    if (!descriptor) return 0;
    descriptors_[descriptor->GetProperty()->GetName()] = descriptor;
    return 1;
}

CKelPtr<XmlDescriptor> XmlUISystem::FindDescriptor(const std::string& name) const
{
    const auto it = descriptors_.find(name);
    return it == descriptors_.end() ? CKelPtr<XmlDescriptor>() : it->second;
}

void XmlUISystem::KeepDescriptor(const CKelPtr<XmlDescriptor>& descriptor)
{
    if (descriptor) kept_.push_back(descriptor);
}

CKelWindowBase* XmlUISystem::FindWnd(const std::string& name, HWND parent) const
{
    const auto it = windows_.find(name);
    if (it == windows_.end() || it->second.empty()) return nullptr;
    for (CKelWindowBase* window : it->second) {
        const HWND hwnd = window->GetSafeHwnd();
        if ((hwnd ? GetParent(hwnd) : nullptr) == parent) return window;
    }
    return it->second.back();
}

int XmlUISystem::RegisterWnd(const std::string& name, CKelWindowBase* window)
{
    if (!window) return 0;
    windows_[name].push_back(window);
    return 1;
}

int XmlUISystem::UnregisterWnd(const std::string& name, CKelWindowBase* window)
{
    const auto it = windows_.find(name);
    if (it == windows_.end()) return 1;
    auto& list = it->second;
    const auto found = std::find(list.begin(), list.end(), window);
    if (found != list.end()) list.erase(found);
    if (list.empty()) windows_.erase(it);
    return 1;
}

std::size_t XmlUISystem::GetWndCount(const std::string& name) const
{
    const auto it = windows_.find(name);
    return it == windows_.end() ? 0 : it->second.size();
}

int XmlUISystem::ExecuteCommand(const _st_XMLCOMMANDINFO* command, HWND hwnd, WPARAM wparam,
                                LPARAM lparam) const
{
    return commander_ ? commander_->Execute(command, hwnd, wparam, lparam) : 0;
}
