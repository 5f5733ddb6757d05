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
    // untouched: the caller leaves the DC's attributes (objects, colours,
    // clipping, origins) as it got them, so the release need not reset them:
    // under Wine the reset costs a round trip to the display.
    explicit CKelClientDC(HWND hwnd, bool untouched = false)
        : hwnd_(hwnd), dc_(untouched && hwnd ? GetUntouchedDC(hwnd) : GetDC(hwnd))
    {
    }
    ~CKelClientDC()
    {
        if (dc_) ReleaseDC(hwnd_, dc_);
    }
    CKelClientDC(const CKelClientDC&) = delete;
    CKelClientDC& operator=(const CKelClientDC&) = delete;

    // GetDCEx with the caller's flags.
    static CKelClientDC WithFlags(HWND hwnd, DWORD flags) { return CKelClientDC(hwnd, GetDCEx(hwnd, nullptr, flags)); }

    HDC Get() const { return dc_; }

private:
    CKelClientDC(HWND hwnd, HDC dc) : hwnd_(hwnd), dc_(dc) {}

    // The DC GetDC gives, clipped by the same styles, kept as it is on release.
    static HDC GetUntouchedDC(HWND hwnd)
    {
        const LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE);
        const ULONG_PTR classStyle = GetClassLongPtrA(hwnd, GCL_STYLE);
        DWORD flags = DCX_NORESETATTRS;
        if (!(classStyle & (CS_OWNDC | CS_CLASSDC))) flags |= DCX_CACHE;
        if (classStyle & CS_PARENTDC) flags |= DCX_PARENTCLIP;
        if (style & WS_CLIPSIBLINGS) flags |= DCX_CLIPSIBLINGS;
        if (style & WS_CLIPCHILDREN) flags |= DCX_CLIPCHILDREN;
        return GetDCEx(hwnd, nullptr, flags);
    }

    HWND hwnd_;
    HDC dc_;
};

// Takes from region (screen coordinates) the rectangle of window when it is
// visible. opaqueOnly passes over a layered window or one with a window
// region: what lies under it may show through. Whether anything is left.
inline bool CutWindow(HWND window, HRGN region, bool opaqueOnly)
{
    RECT box{};
    if (!IsWindowVisible(window)) return true;
    if (opaqueOnly &&
        ((GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED) || GetWindowRgnBox(window, &box) != ERROR)) {
        return true;
    }
    GetWindowRect(window, &box);
    const CKelGdiHandle<HRGN> cover(CreateRectRgnIndirect(&box));
    return !cover || CombineRgn(region, region, cover.Get(), RGN_DIFF) != NULLREGION;
}

// CutWindow for every sibling above hwnd, until nothing is left; whether
// anything is. Each step to the next sibling is a server round trip under
// Wine.
inline bool CutSiblingsAbove(HWND hwnd, HRGN region, bool opaqueOnly)
{
    for (HWND above = GetWindow(hwnd, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
        if (!CutWindow(above, region, opaqueOnly)) return false;
    }
    return true;
}

// Whether anything of the window shows on screen: it is visible and the
// top-level windows above its own do not cover all of it. (Under Wine each
// top-level window paints into a surface of its own, so a covered window's
// DC is not clipped: its clip box cannot tell.) Windows above with a window
// region or layered ones may let it show through and cover nothing.
inline bool IsClientShown(HWND hwnd)
{
    if (!IsWindowVisible(hwnd)) return false;
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    const CKelGdiHandle<HRGN> left(CreateRectRgnIndirect(&rect));
    return !left || CutSiblingsAbove(GetAncestor(hwnd, GA_ROOT), left.Get(), true);
}

// IsClientShown for the tick of an animation. Once nothing of the window
// shows, the ticks of the next restMs answer "not shown" without asking the
// system: the question costs several server round trips under Wine, and
// windows stacked under others would ask it on every tick. A window shown
// again is drawn by its next tick after the rest. One thread at a time asks.
class CKelShownWatch {
public:
    static constexpr DWORD kRestMs = 500;
    explicit CKelShownWatch(DWORD restMs = kRestMs) : restMs_(restMs) {}

    bool IsShown(HWND hwnd)
    {
        if (resting_ && GetTickCount() - restedAt_ < restMs_) return false;
        resting_ = !IsClientShown(hwnd);
        if (resting_) restedAt_ = GetTickCount();
        ++asked_;
        return !resting_;
    }
    // How often the system was asked.
    unsigned Asked() const { return asked_; }

private:
    const DWORD restMs_;
    bool resting_ = false;
    DWORD restedAt_ = 0;
    unsigned asked_ = 0;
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
