#pragma once
#include "action/KelGdiHandle.h"

#include <windows.h>

// Device contexts held for a scope.

// BeginPaint/EndPaint around a WM_PAINT handler.
class CKelPaintDC {
public:
    explicit CKelPaintDC(HWND hwnd) : hwnd_(hwnd), dc_(BeginPaint(hwnd, &paint_)) {}
    ~CKelPaintDC() { EndPaint(hwnd_, &paint_); }
    CKelPaintDC(const CKelPaintDC&) = delete;
    CKelPaintDC& operator=(const CKelPaintDC&) = delete;

    HDC Get() const { return dc_; }
    const RECT& PaintRect() const { return paint_.rcPaint; }

private:
    HWND hwnd_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// GetDC/ReleaseDC: the client area of a window (null: the screen).
class CKelClientDC {
public:
    explicit CKelClientDC(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
    ~CKelClientDC()
    {
        if (dc_) ReleaseDC(hwnd_, dc_);
    }
    CKelClientDC(const CKelClientDC&) = delete;
    CKelClientDC& operator=(const CKelClientDC&) = delete;

    HDC Get() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
};

// Selects a GDI object into a DC and puts the displaced one back.
class CKelSelectObject {
public:
    CKelSelectObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(object ? SelectObject(dc, object) : nullptr) {}
    ~CKelSelectObject()
    {
        if (old_) SelectObject(dc_, old_);
    }
    CKelSelectObject(const CKelSelectObject&) = delete;
    CKelSelectObject& operator=(const CKelSelectObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A memory DC compatible with a reference DC (null: the screen), with its own
// compatible bitmap of the given size selected for its whole life. Get() is
// null when the DC or bitmap could not be made.
class CKelBitmapDC {
public:
    CKelBitmapDC(HDC reference, int cx, int cy)
        : dc_(CreateCompatibleDC(reference)),
          bitmap_(CreateBitmapFor(reference, cx, cy)),
          old_(dc_ && bitmap_ ? SelectObject(dc_, bitmap_.Get()) : nullptr)
    {
    }
    ~CKelBitmapDC()
    {
        if (old_) SelectObject(dc_, old_);
        if (dc_) DeleteDC(dc_);
    }
    CKelBitmapDC(const CKelBitmapDC&) = delete;
    CKelBitmapDC& operator=(const CKelBitmapDC&) = delete;

    HDC Get() const { return old_ ? dc_ : nullptr; }
    HBITMAP Bitmap() const { return bitmap_.Get(); }

private:
    // A compatible bitmap of a memory DC would be monochrome: size it on the
    // reference (or the screen) instead.
    static HBITMAP CreateBitmapFor(HDC reference, int cx, int cy)
    {
        if (cx <= 0 || cy <= 0) return nullptr;
        if (reference) return CreateCompatibleBitmap(reference, cx, cy);
        HDC screen = GetDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, cx, cy);
        ReleaseDC(nullptr, screen);
        return bitmap;
    }

    HDC dc_;
    CKelGdiHandle<HBITMAP> bitmap_;
    HGDIOBJ old_;
};
