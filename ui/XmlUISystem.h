#pragma once
#include "action/KelPtr.h"
#include "action/KelSingleton.h"
#include "action/KelString.h"
#include "xml/XmlNameTable.h"

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CKelWindowBase;
class XmlDescriptor;
class XmlDescriptorProperty;
class XmlMenu;
class XmlScriptCommander;
class XmlWnd;
class CKelVariant;
struct _st_XMLCOMMANDINFO;

// Keeps window descriptors by qualified name, the live windows of each name,
// the live menus it builds, and the commander that turns COMMAND entries into
// script calls.
class XmlUISystem : public CKelSingletonEx<XmlUISystem> {
public:
    XmlUISystem();
    virtual ~XmlUISystem();
    XmlUISystem(const XmlUISystem&) = delete;
    XmlUISystem& operator=(const XmlUISystem&) = delete;

    void SetCommander(XmlScriptCommander* commander) { commander_ = commander; }
    XmlScriptCommander* GetCommander() const { return commander_; }

    // Stores the descriptor under its qualified name, replacing an earlier one.
    int RegisterDescriptor(const CKelPtr<XmlDescriptor>& descriptor);
    // Empty when the name is unknown.
    CKelPtr<XmlDescriptor> FindDescriptor(const std::string& name) const;
    std::size_t GetDescriptorCount() const { return descriptors_.size(); }
    // Keeps a descriptor alive for the life of the system, registered or not:
    // children and later windows point at their parents, which a replaced or
    // never-registered descriptor would otherwise leave dangling.
    void KeepDescriptor(const CKelPtr<XmlDescriptor>& descriptor);

    // The first window of the name whose parent window is parent, else the
    // last window of the name; null when the name has none. For closing,
    // windows a posted close is on its way to are passed over while the name
    // has others.
    CKelWindowBase* FindWnd(std::string_view name, HWND parent, bool closing = false) const;
    // The same window as made from its definition, or null (also for a window
    // a custom creator made of another class).
    XmlWnd* FindXmlWnd(std::string_view name, HWND parent, bool closing = false) const;
    // The registered window object at this address, or null: how a window
    // object that came from a script is checked before anything touches it.
    CKelWindowBase* FindLiveWnd(const void* address) const;
    // Appends the window to the list of its qualified name.
    int RegisterWnd(const std::string& name, CKelWindowBase* window);
    // Removes the window from the list of the name; the name goes when its list
    // is empty. A window not in the list is ignored.
    int UnregisterWnd(const std::string& name, CKelWindowBase* window);
    std::size_t GetWndCount(const std::string& name) const;
    // Takes the window out of its parent's children, then out of its name's list.
    int UnregisterWnd(XmlWnd* window);

    // A new window from the named descriptor, created under parent; null when
    // the name is unknown or creation fails (the object is then released).
    XmlWnd* CreateWindowByName(const std::string& name, HWND parent, const CKelVariant* userData);
    // The create result as is: a modal dialog's end code, 1 or 0 otherwise;
    // 0 when the name is unknown.
    int RunModalByName(const std::string& name, HWND parent, const CKelVariant* userData);
    // WM_CLOSE (posted when post is nonzero, else sent) to every registered
    // popup except the main window and tooltips; modal dialogs end with IDCANCEL.
    void CloseAllPopups(int post);
    // Ends every modal dialog whose parent is parent (any when null) with IDCANCEL.
    void EndAllModals(HWND parent);

    // A live menu of the menu node with that full name (a POPUP's gives a
    // popup menu of its subtree); null for an unknown name or a failed build.
    // It stays the system's until DestroyMenu or the system's release, so a
    // script never holds a menu nobody can free.
    XmlMenu* CreateMenu(const char* fullName);
    // Frees a menu CreateMenu made; 0 for any other pointer.
    int DestroyMenu(const XmlMenu* menu);
    std::size_t GetMenuCount() const { return menus_.size(); }

    // The commander's answer; 0 without a commander.
    int ExecuteCommand(const _st_XMLCOMMANDINFO* command, HWND hwnd, WPARAM wparam, LPARAM lparam) const;
    // With the event's decoded children and a variant for the script's answer.
    int ExecuteCommand(const _st_XMLCOMMANDINFO* command, HWND hwnd, WPARAM wparam, LPARAM lparam,
                       const CKelVariant& details, CKelVariant& answer) const;

private:
    // Steps 1-4 of creation: the window object with its descriptor and user
    // data; custom is set when the custom creator made it.
    XmlWnd* MakeWindow(const std::string& name, const CKelVariant* userData, bool* custom);
    // The place slot of a descriptor's name in descriptors_ (kNoPlace while the
    // name has none), made on request.
    std::size_t& PlaceOf(const XmlDescriptorProperty& property);
    // Every registered window, names and lists in order.
    std::vector<XmlWnd*> AllWindows() const;

    XmlScriptCommander* commander_ = nullptr;
    static constexpr std::size_t kNoPlace = static_cast<std::size_t>(-1);
    // Each name's place in descriptors_, by the name's id: the id generator has
    // hashed and kept every qualified name already. Names the generator had no
    // id left for go by name.
    std::vector<std::size_t> placesById_;
    XmlNameTable<std::size_t> descriptorPlaces_;
    // Deques: a pointer copy touches its shared count, so growing must not
    // copy them all.
    std::deque<CKelPtr<XmlDescriptor>> descriptors_;
    // A registered window and its face as made from a definition, found once
    // when it registers: a script's call finds windows by name every time.
    struct Registered {
        CKelWindowBase* window;
        XmlWnd* xml;
    };
    const Registered* FindRegistered(std::string_view name, HWND parent, bool closing) const;
    std::unordered_map<std::string, std::vector<Registered>, KelNameHash, std::equal_to<>> windows_;
    std::deque<CKelPtr<XmlDescriptor>> kept_;
    std::unordered_map<const XmlMenu*, std::unique_ptr<XmlMenu>> menus_;
};
