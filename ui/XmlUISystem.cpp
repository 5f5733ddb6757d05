#include "ui/XmlUISystem.h"

#include "action/KelObject.h"
#include "services/KelDiagnostics.h"
#include "ui/XmlContainer.h"
#include "ui/XmlControlTypes.h"
#include "ui/XmlDescriptor.h"
#include "ui/XmlMenu.h"
#include "ui/XmlResolve.h"
#include "ui/XmlScriptCommander.h"
#include "ui/XmlUIFactory.h"
#include "ui/XmlWnd.h"
#include "wnd/KelDialog.h"
#include "xml/XmlIDGenerator.h"
#include "xml/XmlMenuSystem.h"

#include <algorithm>
#include <memory>

// 100 is the windows map's starting bucket count, not a limit.
XmlUISystem::XmlUISystem() : windows_(100) {}

XmlUISystem::~XmlUISystem() = default;

int XmlUISystem::RegisterDescriptor(const CKelPtr<XmlDescriptor>& descriptor)
{
    if (!descriptor) return 0;
    std::size_t& place = PlaceOf(*descriptor->GetProperty());
    // A name seen for the first time gets the next deque index; a repeated name overwrites in
    // place, so indexes never move. Example: registering A, B, then A again leaves two entries,
    // with A's at index 0 replaced.
    if (place == kNoPlace) {
        place = descriptors_.size();
        descriptors_.push_back(descriptor);
    } else {
        descriptors_[place] = descriptor;
    }
    return 1;
}

std::size_t& XmlUISystem::PlaceOf(const XmlDescriptorProperty& property)
{
    const int id = property.GetID();
    if (id == 0) {
        // Emplace adds the name with an unset place only the first time; later calls return the
        // same slot.
        auto [place, added] = descriptorPlaces_.Emplace(property.GetName());
        if (added) *place = kNoPlace;
        return *place;
    }
    // IDs start at kFirstID, so the ID minus kFirstID is a zero-based index; the vector grows with
    // kNoPlace fillers. Example: kFirstID + 5 on an empty vector resizes it to 6, with the first
    // five unset.
    const std::size_t index = static_cast<std::size_t>(id) - XmlIDGenerator::kFirstID;
    if (index >= placesById_.size()) placesById_.resize(index + 1, kNoPlace);
    return placesById_[index];
}

CKelPtr<XmlDescriptor> XmlUISystem::FindDescriptor(const std::string& name) const
{
    std::size_t place = kNoPlace;
    if (const UINT id = XmlIDGenerator::Instance()->FindID(name)) {
        const std::size_t index = id - XmlIDGenerator::kFirstID;
        if (index < placesById_.size()) place = placesById_[index];
    }
    // A property that was never named is registered by its empty name.
    if (place == kNoPlace) {
        if (const std::size_t* found = descriptorPlaces_.Find(name)) place = *found;
    }
    return place == kNoPlace ? CKelPtr<XmlDescriptor>() : descriptors_[place];
}

void XmlUISystem::KeepDescriptor(const CKelPtr<XmlDescriptor>& descriptor)
{
    if (descriptor) kept_.push_back(descriptor);
}

const XmlUISystem::Registered* XmlUISystem::FindRegistered(std::string_view name, HWND parent, bool closing) const
{
    const auto it = windows_.find(name);
    if (it == windows_.end() || it->second.empty()) return nullptr;
    // One window of the name is the answer whatever its parent; asking for
    // the parent is a call into the window manager.
    if (!closing && it->second.size() == 1) return &it->second.front();
    const Registered* last = nullptr;
    for (const Registered& entry : it->second) {
        // While closing, windows already sent a posted close are skipped; if every one is skipped,
        // the fallback below still returns the back entry.
        if (closing && entry.xml && entry.xml->IsClosePosted()) continue;
        const HWND hwnd = entry.window->GetSafeHwnd();
        // A window without a handle counts as parentless, so it matches a null parent.
        if ((hwnd ? GetParent(hwnd) : nullptr) == parent) return &entry;
        last = &entry;
    }
    return last ? last : &it->second.back();
}

CKelWindowBase* XmlUISystem::FindWnd(std::string_view name, HWND parent, bool closing) const
{
    const Registered* found = FindRegistered(name, parent, closing);
    return found ? found->window : nullptr;
}

XmlWnd* XmlUISystem::FindXmlWnd(std::string_view name, HWND parent, bool closing) const
{
    const Registered* found = FindRegistered(name, parent, closing);
    return found ? found->xml : nullptr;
}

CKelWindowBase* XmlUISystem::FindLiveWnd(const void* address) const
{
    if (!address) return nullptr;
    // A linear search over every name's list; the address is only compared, never dereferenced,
    // until it matches.
    for (const auto& [name, list] : windows_) {
        for (const Registered& entry : list) {
            if (entry.window == address) return entry.window;
        }
    }
    return nullptr;
}

int XmlUISystem::RegisterWnd(const std::string& name, CKelWindowBase* window)
{
    if (!window) return 0;
    // The XmlWnd face is looked up once here and stays null for objects that are not XmlWnd.
    windows_[name].push_back({window, XmlWnd::FromObject(window)});
    return 1;
}

int XmlUISystem::UnregisterWnd(const std::string& name, CKelWindowBase* window)
{
    const auto it = windows_.find(name);
    // An unknown name still reports success.
    if (it == windows_.end()) return 1;
    auto& list = it->second;
    const auto found =
        std::find_if(list.begin(), list.end(), [window](const Registered& entry) { return entry.window == window; });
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

int XmlUISystem::ExecuteCommand(const _st_XMLCOMMANDINFO* command, HWND hwnd, WPARAM wparam, LPARAM lparam,
                                const CKelVariant& details, CKelVariant& answer) const
{
    return commander_ ? commander_->Execute(command, hwnd, wparam, lparam, details, answer) : 0;
}

int XmlUISystem::UnregisterWnd(XmlWnd* window)
{
    if (!window) return 1;
    // The window leaves its parent's children before it leaves the name's list.
    if (XmlWnd* parent = window->GetParentXmlWnd()) parent->RemoveChild(window);
    return UnregisterWnd(window->GetName(), window->AsWnd());
}

XmlWnd* XmlUISystem::MakeWindow(const std::string& name, const CKelVariant* userData, bool* custom)
{
    *custom = false;
    const CKelPtr<XmlDescriptor> descriptor = FindDescriptor(name);
    if (!descriptor) {
        KelDiagnostics::Report("no window definition named " + name);
        return nullptr;
    }

    XmlWnd* window = nullptr;
    const XmlUIFactory* factory = XmlUIFactory::Instance();
    const std::string& customName = descriptor->GetProperty()->GetCustomWnd();
    // The custom class is tried first. If the creator's object is not an XmlWnd, it goes back to
    // the creator, and it is deleted here only when the creator declines it.
    if (!customName.empty()) {
        CKelObject* object = factory->CreateCustomWnd(customName.c_str());
        window = XmlWnd::FromObject(object);
        if (window) {
            *custom = true;
        } else if (object && !factory->ReleaseCustomWnd(object)) {
            delete object;
        }
    }
    if (!window) {
        // The unique_ptr deletes an object that is not a window on the early return; release below
        // passes ownership on once it is one.
        std::unique_ptr<CKelObject> object(descriptor->CreateWndObject());
        window = XmlWnd::FromObject(object.get());
        if (!window) {
            KelDiagnostics::Report("window " + name + ": its type makes no window");
            return nullptr;
        }
        object.release();
    }
    // Descriptor and window are linked both ways, and the user data set, before any caller runs
    // Create.
    descriptor->SetWindow(window->AsWnd());
    window->SetDescriptor(descriptor);
    window->SetUserData(userData);
    return window;
}

XmlWnd* XmlUISystem::CreateWindowByName(const std::string& name, HWND parent, const CKelVariant* userData)
{
    bool custom = false;
    XmlWnd* window = MakeWindow(name, userData, &custom);
    if (!window) return nullptr;
    // The AskedBy guard lives to the end of the call, so it covers Create.
    const XmlResolve::AskedBy asking(window->GetProperty());
    // A modal dialog runs and releases itself inside Create: nothing is left
    // to hand back.
    const auto* dialog = dynamic_cast<const XmlDialogContainerProperty*>(window->GetProperty());
    const bool modal = dialog && dialog->modal;
    if (modal) {
        window->Create(parent);
        return nullptr;
    }
    if (window->Create(parent)) {
        // A window without a handle is kept only when its creating parent adopts it as windowless.
        if (window->GetHwnd()) return window;
        XmlWnd* owner = window->CreatingParent();
        if (owner && owner->AdoptWindowless(window)) return window;
    }
    KelDiagnostics::Report("window " + name + " could not be created");
    // A custom window goes back to its creator; the window is deleted when it is not custom or the
    // creator refuses it.
    if (!custom || !XmlUIFactory::Instance()->ReleaseCustomWnd(window->AsWnd())) delete window;
    return nullptr;
}

int XmlUISystem::RunModalByName(const std::string& name, HWND parent, const CKelVariant* userData)
{
    bool custom = false;
    XmlWnd* window = MakeWindow(name, userData, &custom);
    if (!window) return 0;
    const XmlResolve::AskedBy asking(window->GetProperty());
    // Create's result is returned directly, without the handle checks of CreateWindowByName.
    return window->Create(parent);
}

std::vector<XmlWnd*> XmlUISystem::AllWindows() const
{
    std::vector<XmlWnd*> all;
    for (const auto& [name, list] : windows_) {
        for (const Registered& entry : list) {
            if (entry.xml) all.push_back(entry.xml);
        }
    }
    return all;
}

void XmlUISystem::CloseAllPopups(int post)
{
    const CKelWindow* mainWnd = CKelWindow::GetMainWnd();
    // Handles are gathered first and closed afterwards, since closing can destroy window objects
    // that are still in the list being walked.
    std::vector<HWND> targets;
    for (XmlWnd* window : AllWindows()) {
        const HWND hwnd = window->GetHwnd();
        if (!hwnd || !IsWindow(hwnd) || window->AsWnd() == mainWnd) continue;
        // Only WS_POPUP windows qualify, and tooltips are left alone.
        if (!(GetWindowLongA(hwnd, GWL_STYLE) & WS_POPUP) || window->GetProperty()->GetType() == CTRL_TYPE_TOOLTIP) continue;
        auto* dialog = dynamic_cast<CKelDialog*>(window->AsWnd());
        // A dialog running a modal loop is ended instead of being sent WM_CLOSE.
        if (dialog && dialog->IsModalLoopRunning()) {
            dialog->EndDialog(IDCANCEL);
            continue;
        }
        targets.push_back(hwnd);
    }
    for (const HWND hwnd : targets) {
        if (post) {
            PostMessageA(hwnd, WM_CLOSE, 0, 0);
        } else if (IsWindow(hwnd)) {
            SendMessageA(hwnd, WM_CLOSE, 0, 0);
        }
    }
}

void XmlUISystem::EndAllModals(HWND parent)
{
    for (XmlWnd* window : AllWindows()) {
        auto* dialog = dynamic_cast<CKelDialog*>(window->AsWnd());
        if (!dialog || !dialog->IsModalLoopRunning()) continue;
        // A null parent matches every modal dialog.
        if (parent && GetParent(dialog->GetSafeHwnd()) != parent) continue;
        dialog->EndDialog(IDCANCEL);
    }
}

XmlMenu* XmlUISystem::CreateMenu(const char* fullName)
{
    const CKelPtr<XmlMenuDescriptor> descriptor = XmlMenuSystem::Instance()->FindMenu(fullName);
    if (!descriptor) return nullptr;
    auto menu = std::make_unique<XmlMenu>(*descriptor);
    // A failed build frees the menu through the unique_ptr.
    if (!menu->Build()) return nullptr;
    XmlMenu* made = menu.get();
    // The map is keyed by the menu's own address, so DestroyMenu can find and free it from the raw
    // pointer a script holds.
    menus_.emplace(made, std::move(menu));
    return made;
}

int XmlUISystem::DestroyMenu(const XmlMenu* menu)
{
    // On this unique-key map, erase returns 1 or 0.
    return menus_.erase(menu) ? 1 : 0;
}
