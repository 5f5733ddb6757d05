#include "controls/KelPictureBox.h"

#include "action/KelGdiHandle.h"
#include "controls/KelMemDC.h"
#include "services/FileCacheSystem.h"
#include "services/KelDraw.h"
#include "services/KelMMTimer.h"
#include "services/KelTRTimer.h"
#include "services/KelWMTimer.h"
#include "services/SoundSystem.h"
#include "wnd/KelDC.h"

#include <commctrl.h>

#include <utility>

namespace {

constexpr UINT kFramePeriodMs = 100;
constexpr int kSoundPathSize = 2048;
constexpr char kRemotePrefix[] = "http://";
constexpr WORD kHelpViewerHandId = 106;

// Systems without IDC_HAND have the hand in the help viewer; copied, so the
// library can be freed at once.
HCURSOR CopyHelpViewerHand()
{
    char folder[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::string viewer = std::string(folder) + "\\winhlp32.exe";
    const HMODULE module = LoadLibraryExA(viewer.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return nullptr;
    HCURSOR copy = nullptr;
    if (const HCURSOR hand = LoadCursorA(module, MAKEINTRESOURCEA(kHelpViewerHandId))) copy = CopyCursor(hand);
    FreeLibrary(module);
    return copy;
}

// The system's shared hand, or a copy this module owns and destroys at unload.
class HandCursorHolder {
public:
    HandCursorHolder() : shared_(LoadCursor(nullptr, IDC_HAND)), copy_(shared_ ? nullptr : CopyHelpViewerHand()) {}
    ~HandCursorHolder()
    {
        if (copy_) DestroyCursor(copy_);
    }
    HandCursorHolder(const HandCursorHolder&) = delete;
    HandCursorHolder& operator=(const HandCursorHolder&) = delete;

    HCURSOR Get() const { return shared_ ? shared_ : copy_; }

private:
    const HCURSOR shared_;
    const HCURSOR copy_;
};

} // namespace

HCURSOR CKelPictureBox::HandCursor()
{
    static const HandCursorHolder hand;
    return hand.Get();
}

void CKelPictureBox::ToolTipDestroyer::operator()(HWND toolTip) const
{
    // Windows destroys it first when the top-level window goes.
    if (IsWindow(toolTip)) ::DestroyWindow(toolTip);
}

CKelPictureBox::CKelPictureBox() : cursor_(LoadCursor(nullptr, IDC_ARROW)) {}

CKelPictureBox::~CKelPictureBox()
{
    if (timer_) timer_->Stop();
}

BOOL CKelPictureBox::CreateBox(DWORD style, DWORD exStyle, const RECT& rect, HWND parent, UINT id)
{
    if (!RegisterWindowClass(kClassName, CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
                             static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)))) {
        return FALSE;
    }
    style_ = style;
    exStyle_ = exStyle;
    return Create(kClassName, "PictureBox", style & ~WS_BORDER, 0, rect, parent, id);
}

void CKelPictureBox::SetImage(const char* name)
{
    SetImage(name && *name ? LoadImage(name, GetSafeHwnd(), WM_IMAGE_READY) : CKelPtr<CKelImage>());
}

void CKelPictureBox::SetImage(CKelPtr<CKelImage> image)
{
    {
        CKelLockGuard guard(paintLock_);
        std::swap(image_, image);
    }
    UpdateTimer();
}

void CKelPictureBox::SetBgImage(const char* name)
{
    SetBgImage(name && *name ? LoadImage(name, GetSafeHwnd(), WM_IMAGE_READY) : CKelPtr<CKelImage>());
}

void CKelPictureBox::SetBgImage(HBITMAP bitmap)
{
    SetBgImage(LoadImageFromBitmap(bitmap, TRUE));
}

void CKelPictureBox::SetBgImage(CKelPtr<CKelImage> image)
{
    CKelLockGuard guard(paintLock_);
    std::swap(bgImage_, image);
}

void CKelPictureBox::SetColors(const ColorSet& colors)
{
    CKelLockGuard guard(paintLock_);
    colors_ = colors;
}

void CKelPictureBox::SetClickSound(std::string path)
{
    if (path.rfind(kRemotePrefix, 0) == 0) {
        FileCacheSystem* cache = FileCacheSystem::Peek();
        char local[kSoundPathSize] = {};
        if (cache) cache->RequestFile(path.c_str(), local, sizeof local, nullptr, 0, 0, 0, FALSE, TRUE);
        path = local;
    }
    clickSound_ = std::move(path);
}

void CKelPictureBox::SetToolTipText(const std::string& text)
{
    const HWND hwnd = GetSafeHwnd();
    if (!hwnd) return;
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = hwnd;
    tool.uId = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    tool.lpszText = const_cast<char*>(text.c_str());
    if (!toolTip_) {
        toolTip_.reset(CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                       CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd, nullptr, ModuleInstance(),
                                       nullptr));
        if (!toolTip_) return;
        GetClientRect(hwnd, &tool.rect);
        ::SendMessageA(toolTip_.get(), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
        return;
    }
    ::SendMessageA(toolTip_.get(), TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}

void CKelPictureBox::SetClickable(bool clickable)
{
    clickable_ = clickable;
    cursor_ = clickable ? HandCursor() : LoadCursor(nullptr, IDC_ARROW);
    POINT at{};
    GetCursorPos(&at);
    if (GetSafeHwnd() && WindowFromPoint(at) == GetSafeHwnd()) SetCursor(cursor_);
}

void CKelPictureBox::Setup(CKelPtr<CKelImage> image, const std::string& tooltip, std::string sound, bool clickable,
                           int drawMode, const ColorSet& colors)
{
    SetDrawMode(drawMode);
    SetImage(std::move(image));
    if (!tooltip.empty()) SetToolTipText(tooltip);
    SetClickSound(std::move(sound));
    SetClickable(clickable);
    SetColors(colors);
}

void CKelPictureBox::Redraw(HDC dc)
{
    CKelLockGuard guard(paintLock_);
    const HWND hwnd = GetSafeHwnd();
    if (!hwnd) return;
    const HDC own = dc ? nullptr : GetDC(hwnd);
    const HDC target = dc ? dc : own;
    if (!target) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    {
        CKelMemDC memory(target, &client);
        DrawBackground(memory.Get(), client);
        DrawImage(memory.Get(), client);
        DrawFrame(memory.Get(), client);
        DrawContent(memory.Get(), client);
    }
    if (own) ReleaseDC(hwnd, own);
}

void CKelPictureBox::DrawBackground(HDC dc, const RECT& rect)
{
    if (bgImage_ && bgImage_->DrawAt(dc, rect.left, rect.top)) return;
    CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(colors_[kWindow]));
    FillRect(dc, &rect, brush.Get());
}

void CKelPictureBox::DrawImage(HDC dc, const RECT& rect)
{
    if (image_) image_->AnimateAndDraw(dc, rect.left, rect.top, 1.0);
}

void CKelPictureBox::DrawFrame(HDC dc, const RECT& rect)
{
    const bool modal = (exStyle_ & WS_EX_DLGMODALFRAME) != 0;
    int rings = modal ? 3 : 0;
    if (exStyle_ & WS_EX_CLIENTEDGE) rings += 2;
    if (!modal && (exStyle_ & WS_EX_STATICEDGE)) rings += 1;
    if (rings == 0) {
        if (!(style_ & WS_BORDER)) return;
        rings = 1;
    }
    RECT r = rect;
    for (int i = 0; i < rings; ++i) {
        DrawBox(dc, r, colors_[kDarkShadow], colors_[kDarkShadow]);
        InflateRect(&r, -1, -1);
    }
    InflateRect(&r, 1, 1);
    if (exStyle_ & WS_EX_CLIENTEDGE) {
        DrawBox(dc, r, colors_[kDarkShadow], colors_[kLight]);
        InflateRect(&r, 1, 1);
        DrawBox(dc, r, colors_[kShadow], colors_[kHighlight]);
        InflateRect(&r, 1, 1);
    }
    if (!modal) {
        if (exStyle_ & WS_EX_STATICEDGE) DrawBox(dc, r, colors_[kShadow], colors_[kHighlight]);
        return;
    }
    DrawBox(dc, r, colors_[kFace], colors_[kFace]);
    InflateRect(&r, 1, 1);
    DrawBox(dc, r, colors_[kHighlight], colors_[kShadow]);
    InflateRect(&r, 1, 1);
    DrawBox(dc, r, colors_[kLight], colors_[kDarkShadow]);
}

void CKelPictureBox::PlayClickSound() const
{
    if (clickSound_.empty()) return;
    if (SoundSystem* sound = SoundSystem::Peek()) sound->Play(clickSound_.c_str(), 0);
}

void CKelPictureBox::Notify(UINT code)
{
    const HWND hwnd = GetSafeHwnd();
    NMHDR header{};
    header.hwndFrom = hwnd;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    header.code = code;
    ::SendMessageA(GetParent(hwnd), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void CKelPictureBox::OnClicked(POINT)
{
    PlayClickSound();
    Notify(static_cast<UINT>(NM_CLICK));
}

void CKelPictureBox::OnRightClicked(POINT)
{
    PlayClickSound();
    Notify(static_cast<UINT>(NM_RCLICK));
}

void CKelPictureBox::UpdateTimer()
{
    {
        // Not held below: stopping a timer waits for a tick that may be painting.
        CKelLockGuard guard(paintLock_);
        if (!image_ || !image_->EnsureLoaded() || image_->FrameCount() <= 1) return;
    }
    if (timer_) timer_->Stop();
    switch (drawMode_) {
    case DRAW_MODE_MMTIMER: timer_ = std::make_unique<CKelMMTimer>(this); break;
    case DRAW_MODE_TRTIMER: timer_ = std::make_unique<CKelTRTimer>(this); break;
    default: timer_ = std::make_unique<CKelWMTimer>(this); break;
    }
    timer_->Start(kFramePeriodMs);
}

bool CKelPictureBox::OnTimer(IKelTimer*)
{
    Redraw();
    return true;
}

LRESULT CKelPictureBox::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    const POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
    switch (msg) {
    case WM_ERASEBKGND:
        Redraw(reinterpret_cast<HDC>(wparam));
        return 1;
    case WM_LBUTTONDOWN:
        SetFocus(GetSafeHwnd());
        if (clickable_) OnClicked(at);
        break;
    case WM_RBUTTONDOWN:
        SetFocus(GetSafeHwnd());
        if (clickable_) OnRightClicked(at);
        break;
    case WM_SETCURSOR:
        if (cursor_) {
            SetCursor(cursor_);
            return 1;
        }
        break;
    case WM_IMAGE_READY:
        UpdateTimer();
        InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
        return 0;
    case WM_DESTROY:
        if (timer_) timer_->Stop();
        timer_.reset();
        toolTip_.reset();
        break;
    default:
        break;
    }
    return CKelWnd::WindowProc(msg, wparam, lparam);
}

BOOL CKelPictureBox::PreTranslateMessage(MSG* msg)
{
    if (toolTip_ && IsWindow(toolTip_.get())) {
        ::SendMessageA(toolTip_.get(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
    }
    return CKelWnd::PreTranslateMessage(msg);
}
