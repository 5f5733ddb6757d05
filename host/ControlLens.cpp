#include "host/ControlLens.h"

#include "action/ActionHost.h"
#include "host/HostDiagnostics.h"
#include "host/HostState.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace kelhost {

namespace {

constexpr UINT kPollMs = 100;
constexpr int kOutline = 2;
constexpr SIZE kInfoSize{360, 200};

void CALLBACK PollTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (ControlLens* lens = State().lens.get()) lens->Poll();
}

LRESULT CALLBACK InfoProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(hwnd, msg, wparam, lparam);
}

// The outline paints itself red: its region leaves only the edge.
LRESULT CALLBACK OutlineProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (msg == WM_ERASEBKGND) return TRUE;
    if (msg != WM_PAINT) return DefWindowProcA(hwnd, msg, wparam, lparam);
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(hwnd, &paint);
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, red);
    DeleteObject(red);
    EndPaint(hwnd, &paint);
    return 0;
}

void RegisterClass(const char* name, WNDPROC procedure, HBRUSH background)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = background;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
}

HWND MakeTopmost(const char* className, DWORD style, DWORD exStyle, RECT rect)
{
    return CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | exStyle, className,
                           "kelhost control lens", WS_POPUP | style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// The children of a variant in the order of their numbered names "1", "2"...
std::string Numbered(CKelVariant& list, const char* separator)
{
    std::string text;
    for (int i = 1; list.HasChild(std::to_string(i)); ++i) {
        text += (i > 1 ? separator : "") + std::string(list.Child(i).AsString());
    }
    return text;
}

std::string Named(CKelVariant& table)
{
    std::string text;
    for (const auto& [name, value] : table.GetChildren()) {
        text += (text.empty() ? "" : " ") + name + "=" + value->AsString();
    }
    return text;
}

std::string Describe(CKelVariant& about)
{
    CKelVariant& rect = about.Child("rect");
    char place[96];
    std::snprintf(place, sizeof place, "(%d,%d)-(%d,%d)", rect.Child("left").AsInt(), rect.Child("top").AsInt(),
                  rect.Child("right").AsInt(), rect.Child("bottom").AsInt());
    std::string text = std::string(about.Child("name").AsString()) + " [" + about.Child("type").AsString() +
                       "] id " + about.Child("id").AsString() + " " + place;
    if (about.HasChild("defined")) text += "\r\ndefined at " + std::string(about.Child("defined").AsString());
    if (about.Child("images").ChildCount() > 0) text += "\r\nimages: " + Named(about.Child("images"));
    if (about.Child("commands").ChildCount() > 0) text += "\r\ncommands: " + Numbered(about.Child("commands"), "\r\n  ");
    if (about.Child("colors").ChildCount() > 0) text += "\r\ncolors: " + Named(about.Child("colors"));
    return text;
}

} // namespace

bool IsLensWindow(HWND hwnd)
{
    char name[32] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return std::strcmp(name, ControlLens::kInfoClass) == 0 || std::strcmp(name, ControlLens::kOutlineClass) == 0;
}

ControlLens::ControlLens()
{
    // The modules' diagnostics on: definitions loaded from now on keep their
    // file:line, and what goes wrong shows on the console.
    if (HostDiagnostics* diagnostics = State().diagnostics) {
        diagnostics->SetConsole(true);
        for (const HMODULE module : State().modules) diagnostics->Connect(module);
    }
    RegisterClass(kInfoClass, InfoProc, GetSysColorBrush(COLOR_INFOBK));
    RegisterClass(kOutlineClass, OutlineProc, nullptr);
    timer_ = SetTimer(nullptr, 0, kPollMs, &PollTimer);
}

ControlLens::~ControlLens()
{
    if (timer_) KillTimer(nullptr, timer_);
    if (outline_) DestroyWindow(outline_);
    if (info_) DestroyWindow(info_);
}

void ControlLens::Poll()
{
    POINT at{};
    GetCursorPos(&at);
    HWND hwnd = WindowFromPoint(at);
    // Statics let the pointer through to their parent: go down to them.
    for (HWND child = hwnd; child;) {
        POINT client = at;
        ScreenToClient(hwnd, &client);
        child = ChildWindowFromPointEx(hwnd, client, CWP_SKIPINVISIBLE);
        if (!child || child == hwnd) break;
        hwnd = child;
    }
    // The innermost window a module describes: static text and the like
    // inside a control stand for it.
    for (; hwnd && !IsLensWindow(hwnd); hwnd = GetParent(hwnd)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        if (pid != GetCurrentProcessId()) return;
        if (hwnd == shown_) return;
        CKelVariant args;
        args.Child("hwnd").SetPointer(hwnd);
        CKelVariant about;
        if (State().host->Manager().CallAction("", "ContainerXmlControl", "Describe", &args, &about, 0, 0, 0) == S_OK) {
            last_ = about;
            Show(hwnd);
            return;
        }
    }
}

void ControlLens::Show(HWND control)
{
    shown_ = control;
    // Made with the first control described, above the windows there are then.
    if (!info_) {
        const int right = GetSystemMetrics(SM_CXSCREEN);
        info_ = MakeTopmost(kInfoClass, WS_BORDER, 0, RECT{right - kInfoSize.cx, 0, right, kInfoSize.cy});
        text_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 4, 4, kInfoSize.cx - 10,
                                kInfoSize.cy - 10, info_, nullptr, GetModuleHandleA(nullptr), nullptr);
        SendMessageA(text_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        ShowWindow(info_, SW_SHOWNOACTIVATE);
    }
    const std::string text = Describe(last_);
    std::printf("inspect: %s\n", text.c_str());
    std::fflush(stdout);
    SetWindowTextA(text_, text.c_str());
    RECT rect{};
    GetWindowRect(control, &rect);
    InflateRect(&rect, kOutline, kOutline);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // Made anew for each control: windows made since the last one (a skin's
    // own) would otherwise cover it. The window is only its edge, so the
    // pointer reaches the control inside.
    if (outline_) DestroyWindow(outline_);
    outline_ = MakeTopmost(kOutlineClass, 0, 0, rect);
    HRGN frame = CreateRectRgn(0, 0, width, height);
    HRGN hole = CreateRectRgn(kOutline, kOutline, width - kOutline, height - kOutline);
    CombineRgn(frame, frame, hole, RGN_DIFF);
    DeleteObject(hole);
    SetWindowRgn(outline_, frame, FALSE);  // the window owns the region now
    SetWindowPos(outline_, HWND_TOPMOST, rect.left, rect.top, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Painted now: nothing under it may ask for a repaint soon.
    RedrawWindow(outline_, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
}

} // namespace kelhost
