#pragma once
#include "action/KelGdiHandle.h"
#include "wnd/KelDC.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

// An off-screen copy of a rectangle of a target DC, drawn with the target's
// coordinates and copied back when it goes. On a printer, or when the memory
// DC cannot be made, drawing goes straight to the target.
class CKelMemDC {
public:
    // Without a rectangle the target's clip box.
    explicit CKelMemDC(HDC target, const RECT* rect = nullptr) : target_(target)
    {
        if (rect) {
            rect_ = *rect;
        } else {
            GetClipBox(target, &rect_);
        }
        if (GetDeviceCaps(target, TECHNOLOGY) == DT_RASPRINTER) return;
        RECT device = rect_;
        LPtoDP(target, reinterpret_cast<POINT*>(&device), 2);
        dc_ = CreateCompatibleDC(target);
        if (!dc_) return;
        bitmap_.Reset(CreateCompatibleBitmap(target, device.right - device.left, device.bottom - device.top));
        if (!bitmap_) {
            DeleteDC(dc_);
            dc_ = nullptr;
            return;
        }
        old_ = SelectObject(dc_, bitmap_.Get());
        SetMapMode(dc_, GetMapMode(target));
        SetWindowOrgEx(dc_, rect_.left, rect_.top, nullptr);
    }

    ~CKelMemDC()
    {
        if (!dc_) return;
        BitBlt(target_, rect_.left, rect_.top, rect_.right - rect_.left, rect_.bottom - rect_.top, dc_, rect_.left,
               rect_.top, SRCCOPY);
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }

    CKelMemDC(const CKelMemDC&) = delete;
    CKelMemDC& operator=(const CKelMemDC&) = delete;

    // Where to draw: the memory DC, or the target when not off-screen.
    HDC Get() const { return dc_ ? dc_ : target_; }
    bool IsOffScreen() const { return dc_ != nullptr; }
    const RECT& Rect() const { return rect_; }

private:
    HDC target_;
    RECT rect_{};
    HDC dc_ = nullptr;
    CKelGdiHandle<HBITMAP> bitmap_;
    HGDIOBJ old_ = nullptr;
};

// An off-screen buffer kept between paints, grown to the largest area
// painted so far, never to the whole client area (a skin may make that far
// larger than any screen): a small repaint costs no new bitmap.
class CKelBackBuffer {
public:
    // paint(dc) draws with the target's coordinates, clipped to area, which
    // is then copied to target; false when no buffer could be made.
    template <class Paint>
    bool PaintArea(HDC target, const RECT& area, Paint&& paint)
    {
        const int width = area.right - area.left;
        const int height = area.bottom - area.top;
        if (width <= 0 || height <= 0) return true;
        if (!buffer_ || size_.cx < width || size_.cy < height) {
            size_ = SIZE{std::max<LONG>(size_.cx, width), std::max<LONG>(size_.cy, height)};
            buffer_ = std::make_unique<CKelBitmapDC>(nullptr, size_.cx, size_.cy);
            if (!buffer_->Get()) {
                buffer_.reset();
                size_ = SIZE{};
                return false;
            }
        }
        const HDC dc = buffer_->Get();
        const int saved = SaveDC(dc);
        SetViewportOrgEx(dc, -area.left, -area.top, nullptr);
        IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
        paint(dc);
        RestoreDC(dc, saved);
        BitBlt(target, area.left, area.top, width, height, dc, 0, 0, SRCCOPY);
        return true;
    }

private:
    std::unique_ptr<CKelBitmapDC> buffer_;
    SIZE size_{};
};

// Answers WM_PAINT (printDC null: the window's own paint) or WM_PRINTCLIENT
// (the DC it gives): the whole client area painted off-screen by
// paint(dc, client) and copied at once.
template <class Paint>
void PaintClientOffScreen(HWND hwnd, HDC printDC, Paint&& paint)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    if (printDC) {
        const CKelMemDC memory(printDC, &client);
        paint(memory.Get(), client);
        return;
    }
    PAINTSTRUCT ps{};
    const HDC dc = BeginPaint(hwnd, &ps);
    if (dc) {
        const CKelMemDC memory(dc, &client);
        paint(memory.Get(), client);
    }
    EndPaint(hwnd, &ps);
}

// For a window that paints only off-screen: WM_ERASEBKGND erases nothing,
// WM_PAINT and WM_PRINTCLIENT go through PaintClientOffScreen; the answer to
// those three, nothing for any other message.
template <class Paint>
std::optional<LRESULT> AnswerOffScreenPaint(HWND hwnd, UINT msg, WPARAM wparam, Paint&& paint)
{
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        PaintClientOffScreen(hwnd, msg == WM_PRINTCLIENT ? reinterpret_cast<HDC>(wparam) : nullptr,
                             std::forward<Paint>(paint));
        return 0;
    default:
        return std::nullopt;
    }
}
