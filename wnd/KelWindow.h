#pragma once
#include "action/KelObject.h"

#include <windows.h>

#include <string>

// CKelWindow: one C++ object per window. The layer maps handles to objects,
// routes every message of a bound window to the virtual WindowProc and gives
// unhandled messages their default processing (the previous window procedure
// of a subclassed window, DefWindowProc otherwise).
//
// Ownership:
// - Create() makes a window the object owns: deleting the object destroys it.
// - SubclassWindow()/Attach() bind a window made elsewhere: deleting the object
//   only lets go of it.
// - SetAutoDelete(true) makes the window own the object instead: the object is
//   deleted after the window's final message (WM_NCDESTROY), never earlier,
//   even when the window is destroyed from inside one of its own handlers.
class CKelWindow : public CKelWindowBase {
public:
    CKelWindow() = default;
    ~CKelWindow() override;
    CKelWindow(const CKelWindow&) = delete;
    CKelWindow& operator=(const CKelWindow&) = delete;

    // Registers a window class whose procedure is the layer's (once per name;
    // later calls succeed without changing it). The class belongs to this module;
    // a null cursor gives it the arrow.
    static BOOL RegisterWindowClass(const char* className, UINT style = CS_DBLCLKS,
                                    HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                    HICON icon = nullptr);

    // Creates a window of a registered class (bound from its very first
    // message) or of a standard control class such as "BUTTON" (subclassed as
    // soon as it exists). Fails when the object already has a window.
    BOOL Create(const char* className, const char* text, DWORD style, DWORD exStyle,
                const RECT& rect, HWND parent, UINT id = 0);

    // Routes an existing window's messages through this object.
    BOOL SubclassWindow(HWND hwnd);
    // Gives the window its previous procedure back and lets go of it; null when
    // not subclassed or when another procedure was installed on top since.
    HWND UnsubclassWindow();

    // Maps a window to this object without touching its procedure.
    BOOL Attach(HWND hwnd);
    HWND Detach();

    // The object bound to hwnd, or null.
    static CKelWindow* FromHandlePermanent(HWND hwnd);
    // The bound object, or else a temporary object holding only the handle
    // (null for a handle that is not a window). Temporary objects belong to the
    // layer; use them for the current call only.
    static CKelWindow* FromHandle(HWND hwnd);
    bool IsTemporary() const { return temporary_; }

    // The module's main window: the object given to SetMainWnd while its window
    // lives; else the host application's own main window while it lives (a
    // temporary object); else null.
    static CKelWindow* GetMainWnd();
    static void SetMainWnd(CKelWindow* window);
    // The host application's own main window (a game client's frame), which
    // is the main window while the module has made none of its own.
    static void SetHostMainWnd(HWND hwnd);

    void SetAutoDelete(bool on) { autoDelete_ = on; }
    bool IsAutoDelete() const { return autoDelete_; }
    // How an owner lets go of an object it holds by pointer: deleted now, or,
    // while a handler of its window runs (the owner went from inside a
    // notification the window sent), once the outermost handler returns.
    void Dispose();

    BOOL DestroyWindow();
    BOOL ShowWindow(int cmdShow) { return ::ShowWindow(hwnd_, cmdShow); }
    LRESULT SendMessage(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0)
    {
        return ::SendMessageA(hwnd_, msg, wparam, lparam);
    }

    // Called for every message this thread takes from its queue for this window
    // or one of its descendants (innermost first) before it is dispatched;
    // returning TRUE consumes the message. Tooltips relay mouse messages here.
    virtual BOOL PreTranslateMessage(MSG* msg);

    // The instance of the module the layer lives in.
    static HINSTANCE ModuleInstance();

protected:
    virtual LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam);
    // WM_CTLCOLOR* that this window's parent received for it: the control
    // sets up dc and returns its brush, or null to leave the message to the
    // parent. The layer asks before the parent's default processing.
    virtual HBRUSH OnReflectedCtlColor(UINT /*msg*/, HDC /*dc*/) { return nullptr; }
    // After WM_NCDESTROY, once no handler of this object is running any more.
    virtual void PostNcDestroy();
    LRESULT DefaultProc(UINT msg, WPARAM wparam, LPARAM lparam);

    // Keeps the object alive while it is in use outside a message (a modal
    // loop); a final release that falls due meanwhile runs when the last guard
    // ends.
    class UseGuard {
    public:
        explicit UseGuard(CKelWindow* window) : window_(window) { ++window_->busy_; }
        ~UseGuard() { window_->Leave(); }
        UseGuard(const UseGuard&) = delete;
        UseGuard& operator=(const UseGuard&) = delete;

    private:
        CKelWindow* window_;
    };

    // Around the creation of this object's window on this thread: the layer's
    // procedures bind the object at the window's first message, and a failed
    // creation hands the object back to its caller whatever the ownership
    // setting (the caller still holds it).
    class CreationScope {
    public:
        explicit CreationScope(CKelWindow* window);
        ~CreationScope();
        CreationScope(const CreationScope&) = delete;
        CreationScope& operator=(const CreationScope&) = delete;

    private:
        CKelWindow* window_;
        bool autoDelete_;
    };
    // The object waiting for its window's first message, taken once.
    static CKelWindow* TakeExpected();
    BOOL Bind(HWND hwnd, bool subclass);

private:
    friend LRESULT CALLBACK KelWndProc(HWND, UINT, WPARAM, LPARAM);
    friend class CKelWindowLayer;

    void Unbind();
    void Leave();

    WNDPROC previousProc_ = nullptr;
    int busy_ = 0;
    bool ownsWindow_ = false;
    bool autoDelete_ = false;
    bool temporary_ = false;
    bool finalPending_ = false;
    bool disposePending_ = false;
};

LRESULT CALLBACK KelWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

// The whole text of a window ("" when it has none or is no window).
std::string KelWindowText(HWND hwnd);
