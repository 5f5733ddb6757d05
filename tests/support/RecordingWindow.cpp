/*
 * Captures window messages into a MessageLog in two ways. RecordingWindow shares one window class
 * whose procedure finds its object through GWLP_USERDATA, stored from the creation parameter at
 * WM_NCCREATE and cleared at WM_NCDESTROY, and logs the messages Recorded selects before default
 * handling. MessageSpy subclasses an existing window under an id equal to its own address, logs
 * what its filter accepts and passes every message on down the chain.
 */
#include "tests/support/RecordingWindow.h"

#include <commctrl.h>

#include <utility>

namespace {

constexpr char kClassName[] = "KelTestRecordingWindow";

bool Recorded(UINT message)
{
    // WM_USER up to but excluding 0xC000, where registered message numbers start; the WM_CTLCOLOR*
    // messages form one contiguous range.
    return message == WM_COMMAND || message == WM_NOTIFY ||
           (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) || (message >= WM_USER && message < 0xC000);
}

} // namespace

RecordingWindow::RecordingWindow(const RecordingWindowOptions& options)
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = &RecordingWindow::Procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    // Registered by the first window; later ones fail with ERROR_CLASS_ALREADY_EXISTS.
    RegisterClassA(&wc);

    const bool child = options.parent != nullptr;
    // Only a shown top-level window can be inactive; it is created without WS_VISIBLE and shown
    // afterwards without activation.
    const bool inactive = options.shown && options.inactive && !child;
    const DWORD style = (child ? WS_CHILD : WS_POPUP) | (options.shown && !inactive ? WS_VISIBLE : 0);
    const DWORD exStyle = options.shown && !child ? WS_EX_TOPMOST : 0;
    // this travels as the creation parameter so Procedure can attach it at WM_NCCREATE.
    hwnd_ = CreateWindowExA(exStyle, kClassName, "", style, options.at.x, options.at.y, options.size.cx,
                            options.size.cy, options.parent, nullptr, instance, this);
    if (inactive) {
        SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else if (options.shown && !child) {
        SetForegroundWindow(hwnd_);
    }
}

RecordingWindow::~RecordingWindow()
{
    // A child may have gone with its parent already.
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

LRESULT CALLBACK RecordingWindow::Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Messages arriving before WM_NCCREATE find no pointer and go unrecorded.
    auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self && Recorded(message)) self->log_.Add(hwnd, message, wparam, lparam);
    if (message == WM_NCDESTROY) SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

MessageSpy::MessageSpy(HWND hwnd, std::function<bool(UINT)> record) : hwnd_(hwnd), record_(std::move(record))
{
    // One subclass per spy, so spies on one window do not replace each other.
    SetWindowSubclass(hwnd_, &MessageSpy::Procedure, reinterpret_cast<UINT_PTR>(this),
                      reinterpret_cast<DWORD_PTR>(this));
}

MessageSpy::~MessageSpy()
{
    RemoveWindowSubclass(hwnd_, &MessageSpy::Procedure, reinterpret_cast<UINT_PTR>(this));
}

LRESULT CALLBACK MessageSpy::Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                       DWORD_PTR self)
{
    auto* spy = reinterpret_cast<MessageSpy*>(self);
    // A null filter records every message.
    if (!spy->record_ || spy->record_(message)) spy->log_.Add(hwnd, message, wparam, lparam);
    return DefSubclassProc(hwnd, message, wparam, lparam);
}
