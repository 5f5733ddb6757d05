#pragma once
#include "action/KelGdiHandle.h"
#include "wnd/KelDC.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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

// A memory bitmap kept for reuse, grown to the largest size asked so far.
class CKelGrownBitmap {
public:
    // The DC of the bitmap, at least cx by cy; null when none could be made.
    HDC Reserve(LONG cx, LONG cy)
    {
        if (!bitmap_ || size_.cx < cx || size_.cy < cy) {
            size_ = SIZE{std::max(size_.cx, cx), std::max(size_.cy, cy)};
            bitmap_ = std::make_unique<CKelBitmapDC>(nullptr, size_.cx, size_.cy);
            if (!bitmap_->Get()) {
                bitmap_.reset();
                size_ = SIZE{};
                return nullptr;
            }
        }
        return bitmap_->Get();
    }

private:
    std::unique_ptr<CKelBitmapDC> bitmap_;
    SIZE size_{};
};

// paint(dc) draws area with its own coordinates, clipped to it, landing in
// dc at.
template <class Paint>
void PaintOffScreenAt(HDC dc, POINT at, const RECT& area, Paint&& paint)
{
    const int saved = SaveDC(dc);
    SetViewportOrgEx(dc, at.x - area.left, at.y - area.top, nullptr);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    paint(dc);
    RestoreDC(dc, saved);
}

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
        const HDC dc = buffer_.Reserve(width, height);
        if (!dc) return false;
        PaintOffScreenAt(dc, {0, 0}, area, paint);
        BitBlt(target, area.left, area.top, width, height, dc, 0, 0, SRCCOPY);
        return true;
    }

private:
    CKelGrownBitmap buffer_;
};

// Areas of a window kept off-screen in two looks (plain and lit, as a link
// under the pointer), both painted on first use and only copied after that:
// switching the areas between their looks draws nothing. The areas stand
// one under the other, plain on the left and lit on the right.
class CKelTwoLookBuffer {
public:
    // Copies the areas in one look to target. Unless key and areas are the
    // ones kept, both looks are painted first by paint(dc, area, lit),
    // drawing with the target's coordinates, clipped to area. False when no
    // buffer could be made.
    template <class Paint>
    bool Show(HDC target, const void* key, const std::vector<RECT>& areas, bool lit, Paint&& paint)
    {
        if (!IsKept(key, areas) && !Keep(key, areas, paint)) return false;
        int y = 0;
        for (const RECT& area : areas_) {
            const int height = area.bottom - area.top;
            BitBlt(target, area.left, area.top, area.right - area.left, height, dc_, lit ? litX_ : 0, y, SRCCOPY);
            y += height;
        }
        return true;
    }

    // What the areas show changed: the next Show paints them again.
    void Forget()
    {
        key_ = nullptr;
        areas_.clear();
    }

private:
    bool IsKept(const void* key, const std::vector<RECT>& areas) const
    {
        return key_ && key == key_ &&
               std::equal(areas.begin(), areas.end(), areas_.begin(), areas_.end(),
                          [](const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; });
    }

    template <class Paint>
    bool Keep(const void* key, const std::vector<RECT>& areas, Paint& paint)
    {
        Forget();
        LONG width = 0;
        LONG height = 0;
        for (const RECT& area : areas) {
            width = std::max(width, area.right - area.left);
            height += area.bottom - area.top;
        }
        if (width <= 0 || height <= 0) return false;
        dc_ = buffer_.Reserve(2 * width, height);
        if (!dc_) return false;
        int y = 0;
        for (const RECT& area : areas) {
            for (const bool lit : {false, true}) {
                PaintOffScreenAt(dc_, {lit ? width : 0, y}, area, [&paint, &area, lit](HDC dc) { paint(dc, area, lit); });
            }
            y += area.bottom - area.top;
        }
        key_ = key;
        areas_ = areas;
        litX_ = width;
        return true;
    }

    CKelGrownBitmap buffer_;
    HDC dc_ = nullptr;
    const void* key_ = nullptr;
    std::vector<RECT> areas_;
    LONG litX_ = 0;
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
