/*
 * Binds window handles to CKelWindow objects in a process-wide map and routes each bound window's
 * messages to its object's WindowProc through KelWndProc. KelWndProc reaches a window either
 * through the window's class or by subclassing. A thread-local slot hands an object being created
 * to its window's first message. A per-thread WH_GETMESSAGE hook runs PreTranslateMessage on each
 * message a loop removes. Objects are deleted only once no KelWndProc call or guard still uses
 * them: busy_, Leave and Dispose defer a deletion until then. FromHandle returns layer-owned
 * temporary objects for unbound handles.
 */
#include "wnd/KelWindow.h"

#include "action/KelLock.h"
#include "wnd/KelMenu.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The layer's shared state: the handle map, the temporary objects, the main
// window, the message hooks and the classes it registered. Its destructor runs
// when the module unloads and leaves no window, hook or class pointing into
// the module's code.
class CKelWindowLayer {
public:
    static CKelWindowLayer& Get()
    {
        static CKelWindowLayer layer;
        return layer;
    }

    ~CKelWindowLayer();

    // Guards every container and pointer below across threads.
    CKelCriticalSection lock;
    std::unordered_map<HWND, CKelWindow*> windows;
    // Owned by the layer. These objects are never in windows, so FromHandlePermanent does not
    // return them.
    std::unordered_map<HWND, std::unique_ptr<CKelWindow>> temporaries;
    std::unordered_map<DWORD, HHOOK> hooks;
    // Names of the classes this module registered, unregistered when the layer is destroyed.
    std::vector<std::string> classes;
    CKelWindow* mainWnd = nullptr;
    // Returned by GetMainWnd when no layer window is set as the main window or when its window is
    // gone.
    HWND hostMainWnd = nullptr;

    void HookThisThread();
    static bool PreTranslateChain(MSG* msg);

private:
    CKelWindowLayer() = default;
};

namespace {

// Set by CreationScope and taken by the first message that reaches KelWndProc or a dialog
// procedure for an unbound handle.
thread_local CKelWindow* t_expected = nullptr;

bool IsOurProcedure(HWND hwnd)
{
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC)) == &KelWndProc;
}

// Every message this thread removes from its queue passes here, whichever loop
// takes it (the host's, a modal dialog's), so pre-translation does not depend on
// the host calling into the module.
LRESULT CALLBACK GetMessageHook(int code, WPARAM removal, LPARAM lparam)
{
    // Only messages actually removed are handled, so a message that is only peeked is not
    // pre-translated.
    if (code == HC_ACTION && removal == PM_REMOVE) {
        MSG* msg = reinterpret_cast<MSG*>(lparam);
        if (msg->hwnd && CKelWindowLayer::PreTranslateChain(msg)) {
            // A handled message becomes WM_NULL, so the loop that removed it dispatches nothing.
            msg->message = WM_NULL;
            msg->wParam = 0;
            msg->lParam = 0;
        }
    }
    return CallNextHookEx(nullptr, code, removal, lparam);
}

// WM_DRAWITEM of a menu item goes to the item's menu object; FALSE when the
// menu has none.
bool DrawMenuItem(DRAWITEMSTRUCT* draw)
{
    if (!draw || draw->CtlType != ODT_MENU) return false;
    // For ODT_MENU, hwndItem holds the menu handle rather than a window.
    CKelMenuObject* menu = CKelMenuObject::FromHandlePermanent(reinterpret_cast<HMENU>(draw->hwndItem));
    if (!menu) return false;
    menu->DrawItem(draw);
    return true;
}

} // namespace

// Innermost window first, up to the top-level window. An object destroyed by
// its own pre-translation (a key that closes a dialog) lives until it returns.
bool CKelWindowLayer::PreTranslateChain(MSG* msg)
{
    for (HWND hwnd = msg->hwnd; hwnd;) {
        // The parent is read before pre-translation, because the window may be destroyed inside
        // it. Only WS_CHILD windows go up, so the walk ends at the first window that is not a
        // child.
        const HWND parent = (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr;
        if (CKelWindow* window = CKelWindow::FromHandlePermanent(hwnd)) {
            CKelWindow::UseGuard inUse(window);
            if (window->PreTranslateMessage(msg)) return true;
        }
        hwnd = parent;
    }
    return false;
}

void CKelWindowLayer::HookThisThread()
{
    const DWORD thread = GetCurrentThreadId();
    CKelLockGuard guard(lock);
    // One hook per thread, whatever the number of windows bound on it.
    if (hooks.count(thread)) return;
    if (HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, &GetMessageHook, nullptr, thread))
        hooks.emplace(thread, hook);
}

CKelWindowLayer::~CKelWindowLayer()
{
    // Hooks go first, so no message reaches GetMessageHook while the windows are torn down.
    for (const auto& [thread, hook] : hooks) UnhookWindowsHookEx(hook);
    hooks.clear();
    std::vector<HWND> bound;
    // Handles are copied because destroying or detaching a window erases its map entry.
    for (const auto& [hwnd, window] : windows) bound.push_back(hwnd);
    // Looked up again each time: destroying a parent may already have released
    // the objects of its children.
    for (HWND hwnd : bound) {
        CKelWindow* window = CKelWindow::FromHandlePermanent(hwnd);
        if (!window) continue;
        // Only owned windows of this thread are destroyed; DestroyWindow cannot destroy windows of
        // other threads. Any other window is detached, which restores its previous procedure.
        if (window->ownsWindow_ && GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId())
            ::DestroyWindow(hwnd);
        else
            window->Detach();
    }
    const HINSTANCE instance = CKelWindow::ModuleInstance();
    for (const std::string& name : classes) UnregisterClassA(name.c_str(), instance);
    // Temporaries are cleared last; they never own their windows.
    temporaries.clear();
}

HINSTANCE CKelWindow::ModuleInstance()
{
    HMODULE module = nullptr;
    // The module holding KelWndProc, which is this code; its reference count is left unchanged.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&KelWndProc), &module);
    return module;
}

BOOL CKelWindow::RegisterWindowClass(const char* className, UINT style, HCURSOR cursor, HBRUSH background,
                                     HICON icon)
{
    if (!className || !*className) return FALSE;
    const HINSTANCE instance = ModuleInstance();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    // A class already registered counts as success, even if its style, cursor or brush differ; it
    // is not recorded again.
    if (GetClassInfoExA(instance, className, &wc)) return TRUE;
    wc.style = style;
    wc.lpfnWndProc = &KelWndProc;
    wc.hInstance = instance;
    wc.hCursor = cursor ? cursor : LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = className;
    if (!RegisterClassExA(&wc)) return FALSE;
    CKelWindowLayer& layer = CKelWindowLayer::Get();
    CKelLockGuard guard(layer.lock);
    // Recorded only after registration succeeds, so the layer unregisters only classes it created.
    layer.classes.emplace_back(className);
    return TRUE;
}

CKelWindow::~CKelWindow()
{
    // The object is going now: the window's final message must not release it.
    autoDelete_ = false;
    // Temporary objects never own or bind a window.
    if (!hwnd_ || temporary_) return;
    // DestroyWindow sends WM_NCDESTROY, and KelWndProc unbinds the object then, so hwnd_ is
    // usually null afterwards.
    if (ownsWindow_ && GetWindowThreadProcessId(hwnd_, nullptr) == GetCurrentThreadId()) ::DestroyWindow(hwnd_);
    // Detach returns null when another procedure was installed over ours. Unbind then still drops
    // the map entry.
    if (hwnd_ && !Detach()) Unbind();
}

CKelWindow::CreationScope::CreationScope(CKelWindow* window) : window_(window), autoDelete_(window->autoDelete_)
{
    // While creation runs, a WM_NCDESTROY (a window that fails during creation) cannot delete the
    // object that Create is still using.
    window_->autoDelete_ = false;
    t_expected = window_;
}

CKelWindow::CreationScope::~CreationScope()
{
    // Cleared only if no message took the object, so a window that never bound leaves no object
    // for the thread's next window.
    if (t_expected == window_) t_expected = nullptr;
    window_->autoDelete_ = autoDelete_;
}

CKelWindow* CKelWindow::TakeExpected()
{
    CKelWindow* window = t_expected;
    t_expected = nullptr;
    return window;
}

BOOL CKelWindow::Bind(HWND hwnd, bool subclass)
{
    // One window per object, and none for a temporary object.
    if (!hwnd || hwnd_ || temporary_) return FALSE;
    CKelWindowLayer& layer = CKelWindowLayer::Get();
    {
        CKelLockGuard guard(layer.lock);
        // A handle already bound to another object fails here, before any subclassing.
        if (!layer.windows.emplace(hwnd, this).second) return FALSE;
    }
    hwnd_ = hwnd;
    // A window already running the layer's procedure needs no subclassing (and
    // chaining to it would loop).
    if (subclass && !IsOurProcedure(hwnd)) {
        previousProc_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KelWndProc)));
        // SetWindowLongPtrA returns 0 on failure, and the binding is then undone.
        if (!previousProc_) {
            Unbind();
            return FALSE;
        }
    }
    // The hook covers only the calling thread, so it is installed only for windows of that thread.
    if (GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId()) layer.HookThisThread();
    return TRUE;
}

void CKelWindow::Unbind()
{
    if (!hwnd_) return;
    // The saved procedure is restored only while ours is installed; otherwise a later subclass
    // would be removed.
    if (previousProc_ && IsOurProcedure(hwnd_))
        SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc_));
    CKelWindowLayer& layer = CKelWindowLayer::Get();
    {
        CKelLockGuard guard(layer.lock);
        layer.windows.erase(hwnd_);
        if (layer.mainWnd == this) layer.mainWnd = nullptr;
    }
    hwnd_ = nullptr;
    previousProc_ = nullptr;
    // An unbound object no longer owns a window, so its destructor destroys nothing.
    ownsWindow_ = false;
}

void CKelWindow::Leave()
{
    // busy_ counts nested KelWndProc calls and guards, and only the outermost exit acts.
    if (--busy_ > 0) return;
    if (disposePending_) {
        delete this;
        return;
    }
    // Set when WM_NCDESTROY was seen, so PostNcDestroy runs once, after the last call on the stack
    // returns.
    if (!finalPending_) return;
    finalPending_ = false;
    PostNcDestroy();
}

void CKelWindow::Dispose()
{
    // A deletion asked for while a call is in progress is deferred to Leave.
    if (busy_ > 0) {
        disposePending_ = true;
        return;
    }
    delete this;
}

BOOL CKelWindow::Create(const char* className, const char* text, DWORD style, DWORD exStyle, const RECT& rect,
                        HWND parent, UINT id)
{
    if (hwnd_ || temporary_ || !className) return FALSE;
    // A child window's menu argument carries its control id.
    const HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr;
    HWND hwnd = nullptr;
    {
        CreationScope creating(this);
        // A class running KelWndProc binds the object at the first message, through the expected
        // slot.
        hwnd = CreateWindowExA(exStyle, className, text ? text : "", style, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, parent, menu, ModuleInstance(),
                               nullptr);
    }
    if (!hwnd) return FALSE;
    // A standard control class runs its own procedure: take it over now.
    if (hwnd_ != hwnd && !Bind(hwnd, true)) {
        ::DestroyWindow(hwnd);
        return FALSE;
    }
    // Set only after binding succeeds, so a failed Create owns nothing.
    ownsWindow_ = true;
    return TRUE;
}

BOOL CKelWindow::SubclassWindow(HWND hwnd)
{
    return IsWindow(hwnd) ? Bind(hwnd, true) : FALSE;
}

HWND CKelWindow::UnsubclassWindow()
{
    // Returns null, leaving the object bound, when the window was never subclassed or another
    // procedure now sits above ours.
    if (!hwnd_ || !previousProc_ || !IsOurProcedure(hwnd_)) return nullptr;
    HWND hwnd = hwnd_;
    Unbind();
    return hwnd;
}

BOOL CKelWindow::Attach(HWND hwnd)
{
    // Without subclassing, messages reach WindowProc only if the window's procedure is already
    // KelWndProc.
    return IsWindow(hwnd) ? Bind(hwnd, false) : FALSE;
}

HWND CKelWindow::Detach()
{
    // A subclassed window has its procedure restored; an attached one is just unbound.
    if (previousProc_) return UnsubclassWindow();
    HWND hwnd = hwnd_;
    Unbind();
    return hwnd;
}

CKelWindow* CKelWindow::FromHandlePermanent(HWND hwnd)
{
    if (!hwnd) return nullptr;
    CKelWindowLayer& layer = CKelWindowLayer::Get();
    CKelLockGuard guard(layer.lock);
    auto it = layer.windows.find(hwnd);
    return it == layer.windows.end() ? nullptr : it->second;
}

CKelWindow* CKelWindow::FromHandle(HWND hwnd)
{
    if (CKelWindow* window = FromHandlePermanent(hwnd)) return window;
    if (!IsWindow(hwnd)) return nullptr;
    CKelWindowLayer& layer = CKelWindowLayer::Get();
    CKelLockGuard guard(layer.lock);
    // Entries whose windows are gone are dropped on each call.
    std::erase_if(layer.temporaries, [](const auto& entry) { return !IsWindow(entry.first); });
    std::unique_ptr<CKelWindow>& slot = layer.temporaries[hwnd];
    if (!slot) {
        slot = std::make_unique<CKelWindow>();
        // Temporary objects are not added to windows and get no procedure, so they see no
        // messages.
        slot->hwnd_ = hwnd;
        slot->temporary_ = true;
    }
    return slot.get();
}

CKelWindow* CKelWindow::GetMainWnd()
{
    CKelWindowLayer& layer = CKelWindowLayer::Get();
    HWND host = nullptr;
    {
        CKelLockGuard guard(layer.lock);
        CKelWindow* window = layer.mainWnd;
        // A main window whose handle is no longer a window is skipped in favour of the host's.
        if (window && IsWindow(window->hwnd_)) return window;
        host = layer.hostMainWnd;
    }
    // Called outside the guarded block; FromHandle takes the lock itself.
    return host ? FromHandle(host) : nullptr;
}

void CKelWindow::SetHostMainWnd(HWND hwnd)
{
    CKelWindowLayer& layer = CKelWindowLayer::Get();
    CKelLockGuard guard(layer.lock);
    layer.hostMainWnd = hwnd;
}

void CKelWindow::SetMainWnd(CKelWindow* window)
{
    CKelWindowLayer& layer = CKelWindowLayer::Get();
    CKelLockGuard guard(layer.lock);
    // Temporary objects are refused and clear the main window instead.
    layer.mainWnd = window && !window->temporary_ ? window : nullptr;
}

BOOL CKelWindow::DestroyWindow()
{
    return hwnd_ ? ::DestroyWindow(hwnd_) : FALSE;
}

BOOL CKelWindow::PreTranslateMessage(MSG*)
{
    return FALSE;
}

LRESULT CKelWindow::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (msg == WM_DRAWITEM && DrawMenuItem(reinterpret_cast<DRAWITEMSTRUCT*>(lparam))) return TRUE;
    // lparam is the control whose colours are asked for. Its object gets the first say, and a null
    // brush leaves the message to the default processing.
    if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
        CKelWindow* control = FromHandlePermanent(reinterpret_cast<HWND>(lparam));
        // A window never answers its own colour message as a control.
        if (control && control != this) {
            if (HBRUSH brush = control->OnReflectedCtlColor(msg, reinterpret_cast<HDC>(wparam)))
                return reinterpret_cast<LRESULT>(brush);
        }
    }
    return DefaultProc(msg, wparam, lparam);
}

void CKelWindow::PostNcDestroy()
{
    // Only objects marked for auto-deletion delete themselves when their window is gone.
    if (autoDelete_) delete this;
}

LRESULT CKelWindow::DefaultProc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    // A subclassed window chains to the procedure it had before; any other window gets the system
    // default.
    if (previousProc_) return CallWindowProcA(previousProc_, hwnd_, msg, wparam, lparam);
    return DefWindowProcA(hwnd_, msg, wparam, lparam);
}

LRESULT CALLBACK KelWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    CKelWindow* window = CKelWindow::FromHandlePermanent(hwnd);
    if (!window) {
        // The first message of a window being created for an object.
        window = CKelWindow::TakeExpected();
        // A message for a window with no object and none expected gets the system default.
        if (!window || !window->Bind(hwnd, false)) return DefWindowProcA(hwnd, msg, wparam, lparam);
    }
    // Keeps the object alive through WindowProc, even if a handler asks for its deletion.
    ++window->busy_;
    const LRESULT result = window->WindowProc(msg, wparam, lparam);
    // WM_NCDESTROY is a window's last message. The object is unbound after WindowProc has seen it,
    // and PostNcDestroy waits for Leave.
    if (msg == WM_NCDESTROY) {
        window->Unbind();
        window->finalPending_ = true;
    }
    window->Leave();
    return result;
}

std::string KelWindowText(HWND hwnd)
{
    const int length = GetWindowTextLengthA(hwnd);
    // Zero or a failure gives an empty string without calling GetWindowTextA.
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    // The length reported beforehand may exceed the copied text, so the string is cut to the count
    // GetWindowTextA returns.
    text.resize(static_cast<size_t>(std::max(0, GetWindowTextA(hwnd, text.data(), length + 1))));
    return text;
}
