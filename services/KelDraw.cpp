/*
 * GDI drawing helpers: bitmaps are selected into temporary memory DCs and then copied, alpha
 * blended at a constant opacity, drawn with a key colour left out (through TransparentBlt or a
 * mask pair), tiled into frames, turned into regions by scanning pixels, or outlined as
 * window-style frames. The small MemoryDC, ScreenDC and SavedDC wrappers put each DC back on scope
 * exit, so early returns leave no bitmap selected and no state changed. Intermediate bitmaps and
 * brushes sit in CKelGdiHandle; the bitmaps and regions a function returns are released to the
 * caller through Detach, so the caller owns them.
 */
#include "services/KelDraw.h"

#include "action/KelGdiHandle.h"
#include "services/KelImage.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Number of row runs gathered before they become one region and are merged into the result, which
// bounds the size of each RGNDATA buffer.
constexpr size_t kRegionBatch = 2000;
// Extra RECT slots reserved each time the run batch is full.
constexpr size_t kRegionGrowth = 100;
// DrawNineCellFrame accepts exactly this many cell rectangles and refuses any other count.
constexpr size_t kNineCells = 9;

// A memory DC with one bitmap selected, put back as it was on destruction.
class MemoryDC {
public:
    // The bitmap is selected only when both the DC and the bitmap exist; otherwise previous_ stays
    // null and the object tests false.
    MemoryDC(HDC compatible, HBITMAP bitmap) : dc_(CreateCompatibleDC(compatible))
    {
        if (dc_ && bitmap) previous_ = SelectObject(dc_, bitmap);
    }
    ~MemoryDC()
    {
        if (!dc_) return;
        // Reselecting the DC's original bitmap before DeleteDC releases the caller's bitmap from
        // this DC.
        if (previous_) SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;

    HDC Get() const { return dc_; }
    // True only after a successful select: a null bitmap, a failed CreateCompatibleDC or a failed
    // SelectObject all make it false, and callers use this as their one check that a source or
    // target DC is usable.
    explicit operator bool() const { return dc_ != nullptr && previous_ != nullptr; }

private:
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};

// The screen DC for the lifetime of the object.
class ScreenDC {
public:
    ScreenDC() : dc_(GetDC(nullptr)) {}
    ~ScreenDC() { ReleaseDC(nullptr, dc_); }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    HDC Get() const { return dc_; }

private:
    HDC dc_;
};

// Saves the DC's state and restores it (pens, brushes, colours, position).
class SavedDC {
public:
    explicit SavedDC(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    ~SavedDC()
    {
        // SaveDC returns 0 when it fails, and then there is nothing to restore.
        if (saved_) RestoreDC(dc_, saved_);
    }
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;

private:
    HDC dc_;
    int saved_;
};

SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    // A null handle, or one that GetObject cannot read, yields 0 x 0, which callers treat as
    // nothing to draw.
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return SIZE{0, 0};
    // Bottom-up bitmaps report a positive height and top-down ones a negative height; the absolute
    // value is the row count either way.
    return SIZE{info.bmWidth, std::abs(info.bmHeight)};
}

RECT SourceRect(HBITMAP bitmap, const RECT* srcRect)
{
    if (srcRect) return *srcRect;
    const SIZE size = BitmapSize(bitmap);
    return RECT{0, 0, size.cx, size.cy};
}

int Width(const RECT& r)
{
    return r.right - r.left;
}

int Height(const RECT& r)
{
    return r.bottom - r.top;
}

BLENDFUNCTION ConstantAlpha(BYTE opacity)
{
    // Fields in order: blend operation, flags, constant alpha, alpha format; with format 0 the
    // source's own alpha bytes are ignored and every pixel is weighted by opacity alone.
    return BLENDFUNCTION{AC_SRC_OVER, 0, opacity, 0};
}

// Windows 95, NT 4.0 and 98 have no usable TransparentBlt.
bool LacksTransparentBlt()
{
    const DWORD version = GetVersion();
    // GetVersion keeps the major version in the low byte of its low word and the minor version in
    // the high byte.
    const BYTE major = LOBYTE(LOWORD(version));
    const BYTE minor = HIBYTE(LOWORD(version));
    return major == 4 && (minor == 0 || minor == 10);
}

// Copies the source cell over width x height from (x, y): whole tiles, then
// partial ones for the remainders.
void Tile(HDC dest, int x, int y, int width, int height, HDC source, const RECT& cell)
{
    const int cw = Width(cell);
    const int ch = Height(cell);
    // An empty or inverted cell would never advance the loops below.
    if (cw <= 0 || ch <= 0) return;
    for (int dy = 0; dy < height; dy += ch) {
        // The last row of tiles is cut to what is left: a height of 50 with a cell height of 16
        // gives rows of 16, 16, 16 and 2.
        const int h = std::min(ch, height - dy);
        for (int dx = 0; dx < width; dx += cw) {
            BitBlt(dest, x + dx, y + dy, std::min(cw, width - dx), h, source, cell.left, cell.top, SRCCOPY);
        }
    }
}

void Place(HDC dest, int x, int y, HDC source, const RECT& cell)
{
    BitBlt(dest, x, y, Width(cell), Height(cell), source, cell.left, cell.top, SRCCOPY);
}

HRGN RegionOf(const std::vector<RECT>& rects)
{
    // RGNDATA is a header followed directly by the rectangles, so one buffer holds both.
    std::vector<BYTE> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
    header->dwSize = sizeof(RGNDATAHEADER);
    header->iType = RDH_RECTANGLES;
    header->nCount = static_cast<DWORD>(rects.size());
    header->nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
    // Starts inverted so the first rectangle sets every edge of the bounds.
    RECT bounds{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (const RECT& r : rects) {
        bounds.left = std::min(bounds.left, r.left);
        bounds.top = std::min(bounds.top, r.top);
        bounds.right = std::max(bounds.right, r.right);
        bounds.bottom = std::max(bounds.bottom, r.bottom);
    }
    header->rcBound = bounds;
    std::memcpy(data.data() + sizeof(RGNDATAHEADER), rects.data(), rects.size() * sizeof(RECT));
    // With no transform the region is built straight from the rectangle list; ExtCreateRegion
    // returns null when it fails.
    return ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), reinterpret_cast<const RGNDATA*>(data.data()));
}

} // namespace

BOOL DrawOpaque(HDC hdc, HBITMAP bitmap, int x, int y, const RECT* srcRect, BYTE opacity)
{
    if (!hdc || !bitmap) return FALSE;
    const RECT src = SourceRect(bitmap, srcRect);
    MemoryDC source(hdc, bitmap);
    if (!source) return FALSE;
    // At full opacity a plain copy is enough; any lower value goes through AlphaBlend with a
    // constant alpha.
    if (opacity == 255) {
        return BitBlt(hdc, x, y, Width(src), Height(src), source.Get(), src.left, src.top, SRCCOPY);
    }
    return AlphaBlend(hdc, x, y, Width(src), Height(src), source.Get(), src.left, src.top, Width(src), Height(src),
                      ConstantAlpha(opacity));
}

BOOL DrawTransparent(HDC hdc, HBITMAP bitmap, int x, int y, const RECT* srcRect, COLORREF key, BYTE opacity)
{
    // On the old systems the mask path is taken before any argument check, and DrawMasked makes
    // its own.
    if (LacksTransparentBlt()) return DrawMasked(hdc, bitmap, x, y, srcRect, key, opacity);
    if (!hdc || !bitmap) return FALSE;
    const RECT src = SourceRect(bitmap, srcRect);
    const int w = Width(src);
    const int h = Height(src);
    MemoryDC source(hdc, bitmap);
    if (!source) return FALSE;
    if (opacity == 255) {
        return TransparentBlt(hdc, x, y, w, h, source.Get(), src.left, src.top, w, h, key);
    }
    // For partial opacity the keyed image is first composed onto a copy of what the destination
    // already shows, and that whole rectangle is then blended back, so key pixels blend the
    // destination with itself and stay unchanged.
    CKelGdiHandle<HBITMAP> scratch(CreateCompatibleBitmap(hdc, w, h));
    MemoryDC work(hdc, scratch.Get());
    if (!work) return FALSE;
    // Seed the scratch bitmap with the destination pixels under the target rectangle.
    BitBlt(work.Get(), 0, 0, w, h, hdc, x, y, SRCCOPY);
    TransparentBlt(work.Get(), 0, 0, w, h, source.Get(), src.left, src.top, w, h, key);
    return AlphaBlend(hdc, x, y, w, h, work.Get(), 0, 0, w, h, ConstantAlpha(opacity));
}

BOOL DrawMasked(HDC hdc, HBITMAP bitmap, int x, int y, const RECT* srcRect, COLORREF key, BYTE opacity)
{
    if (!hdc || !bitmap) return FALSE;
    const RECT src = SourceRect(bitmap, srcRect);
    const int w = Width(src);
    const int h = Height(src);
    // The mask step blackens key pixels: work on a copy, never on the caller's bitmap.
    CKelGdiHandle<HBITMAP> piece(CopyBitmap(bitmap, &src));
    CKelGdiHandle<HBITMAP> mask(CreateMask(piece.Get(), key));
    // CopyBitmap of the source rectangle makes the piece start at (0, 0), which is why the blits
    // below read from the origin; a failure of either bitmap, such as for an empty source
    // rectangle, draws nothing.
    if (!piece || !mask) return FALSE;

    CKelGdiHandle<HBITMAP> scratch;
    // A scratch bitmap exists only when blending; at full opacity work stays a false MemoryDC and
    // the mask pair draws straight onto hdc.
    if (opacity != 255) scratch.Reset(CreateCompatibleBitmap(hdc, w, h));
    MemoryDC work(hdc, scratch.Get());
    HDC target = hdc;
    int tx = x;
    int ty = y;
    if (opacity != 255) {
        if (!work) return FALSE;
        BitBlt(work.Get(), 0, 0, w, h, hdc, x, y, SRCCOPY);
        target = work.Get();
        tx = ty = 0;
    }
    MemoryDC maskDC(hdc, mask.Get());
    MemoryDC pieceDC(hdc, piece.Get());
    {
        // Monochrome to colour: 0 bits take the text colour, 1 bits the background.
        SavedDC saved(target);
        SetTextColor(target, RGB(0, 0, 0));
        SetBkColor(target, RGB(255, 255, 255));
        // ANDing with the mask keeps the destination where the mask is white (key pixels) and
        // clears it to black everywhere else.
        BitBlt(target, tx, ty, w, h, maskDC.Get(), 0, 0, SRCAND);
        // ORing with the piece, whose key pixels CreateMask turned black, leaves the kept pixels
        // as they were and fills the cleared ones with the image.
        BitBlt(target, tx, ty, w, h, pieceDC.Get(), 0, 0, SRCPAINT);
    }
    if (opacity == 255) return TRUE;
    return AlphaBlend(hdc, x, y, w, h, work.Get(), 0, 0, w, h, ConstantAlpha(opacity));
}

HBITMAP CreateMask(HBITMAP bitmap, COLORREF key)
{
    const SIZE size = BitmapSize(bitmap);
    if (size.cx <= 0 || size.cy <= 0) return nullptr;
    CKelGdiHandle<HBITMAP> mask(CreateBitmap(size.cx, size.cy, 1, 1, nullptr));
    ScreenDC screen;
    MemoryDC colour(screen.Get(), bitmap);
    MemoryDC mono(screen.Get(), mask.Get());
    if (!colour || !mono) return nullptr;
    // Colour to monochrome: pixels of the background colour become 1 (white).
    SetBkColor(colour.Get(), key);
    // Key pixels become 1 in the mask and every other pixel 0.
    BitBlt(mono.Get(), 0, 0, size.cx, size.cy, colour.Get(), 0, 0, SRCCOPY);
    // Monochrome back to colour maps 0 bits to the text colour (white) and 1 bits to the
    // background (black), so this AND leaves non-key pixels unchanged and blackens key ones; the
    // bitmap passed in is changed in place.
    SetTextColor(colour.Get(), RGB(255, 255, 255));
    SetBkColor(colour.Get(), RGB(0, 0, 0));
    BitBlt(colour.Get(), 0, 0, size.cx, size.cy, mono.Get(), 0, 0, SRCAND);
    // The caller owns the returned mask.
    return mask.Detach();
}

HBITMAP CopyBitmap(HBITMAP bitmap, const RECT* srcRect)
{
    if (!bitmap) return nullptr;
    const RECT src = SourceRect(bitmap, srcRect);
    if (Width(src) <= 0 || Height(src) <= 0) return nullptr;
    ScreenDC screen;
    // The copy takes the screen's format, which need not be the source bitmap's.
    CKelGdiHandle<HBITMAP> copy(CreateCompatibleBitmap(screen.Get(), Width(src), Height(src)));
    MemoryDC source(screen.Get(), bitmap);
    MemoryDC dest(screen.Get(), copy.Get());
    if (!source || !dest) return nullptr;
    BitBlt(dest.Get(), 0, 0, Width(src), Height(src), source.Get(), src.left, src.top, SRCCOPY);
    return copy.Detach();
}

BOOL CopyBitmapArea(HBITMAP dest, HBITMAP source, const RECT& rect)
{
    if (!dest || !source) return FALSE;
    ScreenDC screen;
    MemoryDC to(screen.Get(), dest);
    MemoryDC from(screen.Get(), source);
    if (!to || !from) return FALSE;
    // The same rectangle is used on both sides, so pixels keep their coordinates.
    return BitBlt(to.Get(), rect.left, rect.top, Width(rect), Height(rect), from.Get(), rect.left, rect.top, SRCCOPY);
}

HBITMAP CreateFilledBitmap(HDC hdc, int width, int height, const COLORREF* colour)
{
    if (width <= 0 || height <= 0) return nullptr;
    ScreenDC screen;
    // A null hdc falls back to the screen DC, which stays valid until the function returns and so
    // covers the fill.
    HDC like = hdc ? hdc : screen.Get();
    CKelGdiHandle<HBITMAP> bitmap(CreateCompatibleBitmap(like, width, height));
    if (!bitmap) return nullptr;
    if (colour) {
        MemoryDC fill(like, bitmap.Get());
        if (!fill) return nullptr;
        CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(*colour));
        const RECT all{0, 0, width, height};
        FillRect(fill.Get(), &all, brush.Get());
    }
    return bitmap.Detach();
}

HBITMAP ComposeOnColour(Gdiplus::Bitmap& image, COLORREF background, COLORREF key, const RECT* srcRect)
{
    HBITMAP converted = nullptr;
    // Alpha 255 so the colour GDI+ flattens onto is exactly the key.
    const Gdiplus::Color keyColour(255, GetRValue(key), GetGValue(key), GetBValue(key));
    // GDI+ draws the image over the key colour, so its transparent pixels come out as the key and
    // the keyed blit below leaves them out.
    if (image.GetHBITMAP(keyColour, &converted) != Gdiplus::Ok) return nullptr;
    CKelGdiHandle<HBITMAP> keyed(converted);
    const RECT src = SourceRect(keyed.Get(), srcRect);
    // Filled with the background first; only non-key pixels are drawn over it.
    CKelGdiHandle<HBITMAP> result(CreateFilledBitmap(nullptr, Width(src), Height(src), &background));
    ScreenDC screen;
    MemoryDC dest(screen.Get(), result.Get());
    // Opacity 255 composes straight into the result, through TransparentBlt or the mask path on
    // old systems.
    if (!dest || !DrawTransparent(dest.Get(), keyed.Get(), 0, 0, &src, key, 255)) return nullptr;
    return result.Detach();
}

void DrawNineGrid(HDC hdc, const RECT& rect, HBITMAP bitmap)
{
    const SIZE size = BitmapSize(bitmap);
    const int w = size.cx / 3;
    // Integer division: a 100 x 60 bitmap gives 33 x 20 cells, and its last pixel column is never
    // used.
    const int h = size.cy / 3;
    if (!hdc || w <= 0 || h <= 0) return;
    MemoryDC source(hdc, bitmap);
    if (!source) return;
    const HDC s = source.Get();
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    auto cell = [w, h](int column, int row) { return RECT{column * w, row * h, column * w + w, row * h + h}; };

    // Order matters: the centre fills the whole rectangle, the edge strips overdraw its border,
    // and the corners go last over the strip ends; for rectangles smaller than two cells across,
    // the pieces overlap.
    Tile(hdc, l, t, r - l, b - t, s, cell(1, 1));
    Tile(hdc, l, t, r - l, h, s, cell(1, 0));
    Tile(hdc, l, b - h, r - l, h, s, cell(1, 2));
    Tile(hdc, l, t, w, b - t, s, cell(0, 1));
    Tile(hdc, r - w, t, w, b - t, s, cell(2, 1));
    Place(hdc, l, t, s, cell(0, 0));
    Place(hdc, r - w, t, s, cell(2, 0));
    Place(hdc, r - w, b - h, s, cell(2, 2));
    Place(hdc, l, b - h, s, cell(0, 2));
}

BOOL DrawNineCellFrame(HDC hdc, const RECT& rect, std::span<const RECT> cells, HBITMAP bitmap)
{
    if (!hdc || cells.size() != kNineCells) return FALSE;
    MemoryDC source(hdc, bitmap);
    if (!source) return FALSE;
    const HDC s = source.Get();
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    const RECT& centre = cells[0];
    const RECT& top = cells[1];
    const RECT& bottom = cells[2];
    const RECT& left = cells[3];
    const RECT& right = cells[4];

    // Each cell's own left and top offset its strip from the rectangle's corner, and the tiled
    // extent shrinks by the same amount so the strip still reaches the far edge.
    Tile(hdc, l + centre.left, t + centre.top, r - l - centre.left, b - t - centre.top, s, centre);
    Tile(hdc, l + top.left, t + top.top, r - l - top.left, Height(top), s, top);
    // Bottom and right pieces, and the right and bottom corners, are anchored to the far edges by
    // their own height or width instead of by their offsets.
    Tile(hdc, l + bottom.left, b - Height(bottom), r - l - bottom.left, Height(bottom), s, bottom);
    Tile(hdc, l + left.left, t + left.top, Width(left), b - t - left.top, s, left);
    Tile(hdc, r - Width(right), t + right.top, Width(right), b - t - right.top, s, right);
    Place(hdc, l + cells[5].left, t + cells[5].top, s, cells[5]);
    Place(hdc, r - Width(cells[6]), t + cells[6].top, s, cells[6]);
    Place(hdc, r - Width(cells[7]), b - Height(cells[7]), s, cells[7]);
    Place(hdc, l + cells[8].left, b - Height(cells[8]), s, cells[8]);
    return TRUE;
}

void DrawImageFrame(HDC hdc, const RECT& rect, std::span<const RECT> cells, CKelImage& image)
{
    // Null when the image cannot be loaded; the bitmap is held in a CKelGdiHandle for the duration
    // of the draw.
    CKelGdiHandle<HBITMAP> bitmap(image.GetHBITMAP());
    if (!bitmap) return;
    if (cells.size() == kNineCells) {
        DrawNineCellFrame(hdc, rect, cells, bitmap.Get());
    } else {
        DrawNineGrid(hdc, rect, bitmap.Get());
    }
}

BITMAPINFO TopDownDibInfo(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so row 0 is the top line.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

HBITMAP KeyedCopy(CKelImage& image, COLORREF key)
{
    const int width = image.Width();
    const int height = image.Height();
    if (width <= 0 || height <= 0) return nullptr;
    BITMAPINFO info = TopDownDibInfo(width, height);
    // Same layout as the 32-bit format, but with 24 bits per pixel there is no alpha byte to spoil
    // the key comparison.
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    CKelGdiHandle<HBITMAP> copy(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // A screen-compatible DC holds the DIB while it is filled and painted.
    MemoryDC dc(nullptr, copy.Get());
    if (!copy || !dc) return nullptr;
    const CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(key));
    const RECT all{0, 0, width, height};
    // Prefill with the key so every pixel the image leaves transparent ends up key-coloured.
    FillRect(dc.Get(), &all, brush.Get());
    // A failed draw releases the copy and returns null.
    if (!image.DrawAt(dc.Get(), 0, 0)) return nullptr;
    return copy.Detach();
}

HRGN RegionFromBitmap(HBITMAP bitmap, COLORREF key, BOOL keepOthers)
{
    const SIZE size = BitmapSize(bitmap);
    if (size.cx <= 0 || size.cy <= 0) return nullptr;
    BITMAPINFO info = TopDownDibInfo(size.cx, size.cy);
    std::vector<DWORD> pixels(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
    {
        ScreenDC screen;
        // GetDIBits converts the bitmap, whatever its format, into 32-bit top-down rows of
        // 0x00RRGGBB.
        if (!GetDIBits(screen.Get(), bitmap, 0, static_cast<UINT>(size.cy), pixels.data(), &info, DIB_RGB_COLORS)) {
            return nullptr;
        }
    }
    // A COLORREF keeps red in its low byte, while the DIB pixel has red in bits 16 to 23, so the
    // key is rearranged to match: RGB(255, 0, 128) is 0x8000FF as a COLORREF and 0xFF0080 as a
    // pixel.
    const DWORD wanted = (static_cast<DWORD>(GetRValue(key)) << 16) | (static_cast<DWORD>(GetGValue(key)) << 8) |
                         GetBValue(key);
    // The top byte is masked off; with keepOthers the pixels that differ from the key qualify,
    // without it the pixels equal to it.
    auto qualifies = [&](DWORD pixel) { return ((pixel & 0xFFFFFF) != wanted) == (keepOthers != FALSE); };

    HRGN result = nullptr;
    std::vector<RECT> batch;
    batch.reserve(kRegionGrowth);
    // Turns the gathered runs into one region and ORs it into the result; the first part becomes
    // the result itself.
    auto flush = [&] {
        if (batch.empty()) return;
        HRGN part = RegionOf(batch);
        batch.clear();
        if (!part) return;
        if (!result) {
            result = part;
        } else {
            CombineRgn(result, result, part, RGN_OR);
            DeleteObject(part);
        }
    };
    for (int y = 0; y < size.cy; ++y) {
        const DWORD* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(size.cx);
        // Each maximal run of qualifying pixels in a row becomes a one-pixel-tall rectangle:
        // pixels 2 to 5 of row y give RECT{2, y, 6, y + 1}.
        for (int x = 0; x < size.cx;) {
            if (!qualifies(row[x])) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < size.cx && qualifies(row[x])) ++x;
            // Capacity grows in steps of kRegionGrowth instead of by the vector's own growth.
            if (batch.size() == batch.capacity()) batch.reserve(batch.size() + kRegionGrowth);
            batch.push_back(RECT{start, y, x, y + 1});
            // Flushing at kRegionBatch runs keeps each RGNDATA buffer bounded.
            if (batch.size() == kRegionBatch) flush();
        }
    }
    // Flush the remainder; result stays null when no pixel qualified.
    flush();
    return result;
}

int FrameWidth(DWORD style, DWORD exStyle)
{
    int width = 0;
    if (exStyle & WS_EX_DLGMODALFRAME) width += 3;
    if (exStyle & WS_EX_CLIENTEDGE) width += 2;
    // Examples: a client edge plus a static edge gives 3, a modal frame plus a client edge gives 5
    // (the static edge is then ignored).
    if ((exStyle & WS_EX_STATICEDGE) && !(exStyle & WS_EX_DLGMODALFRAME)) width += 1;
    // WS_BORDER counts only when no extended edge has already given a width.
    if (width == 0 && (style & WS_BORDER)) width = 1;
    return width;
}

void DrawBox(HDC hdc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight)
{
    if (!hdc) return;
    CKelGdiHandle<HBRUSH> outline(CreateSolidBrush(bottomRight));
    CKelGdiHandle<HPEN> pen(CreatePen(PS_SOLID, 1, topLeft));
    SavedDC saved(hdc);  // restored before the pen is deleted
    // FrameRect first draws the whole outline in the bottom-right colour; the pen then overdraws
    // the left and top.
    FrameRect(hdc, &rect, outline.Get());
    SelectObject(hdc, pen.Get());
    // LineTo leaves out its end point, so the left line covers rows top to bottom - 2 and the top
    // line columns left to right - 2; the bottom-left and top-right corner pixels keep the second
    // colour.
    MoveToEx(hdc, rect.left, rect.bottom - 2, nullptr);
    LineTo(hdc, rect.left, rect.top);
    LineTo(hdc, rect.right - 1, rect.top);
}

void DrawStyleFrame(HDC hdc, const RECT& rect, DWORD style, DWORD exStyle, const CKelColorSet& colors)
{
    const int rings = FrameWidth(style, exStyle);
    if (!hdc || rings == 0) return;
    const COLORREF face = colors[UI_COLOR_FACE3D];
    const COLORREF light = colors[UI_COLOR_LIGHT3D];
    const COLORREF highlight = colors[UI_COLOR_HIGHLIGHT3D];
    const COLORREF shadow = colors[UI_COLOR_SHADOW3D];
    const COLORREF dark = colors[UI_COLOR_DKSHADOW3D];
    const bool modal = (exStyle & WS_EX_DLGMODALFRAME) != 0;

    RECT r = rect;
    // Every ring of the frame width is first painted dark shadow, so any ring not overdrawn below
    // stays dark, as with a WS_BORDER-only frame.
    for (int i = 0; i < rings; ++i) {
        DrawBox(hdc, r, dark, dark);
        InflateRect(&r, -1, -1);
    }
    // Step back out one pixel so r is the innermost ring; the outlines below work outward from
    // there.
    InflateRect(&r, 1, 1);
    // A client edge takes two rings: dark and light on the inner one, shadow and highlight on the
    // next.
    if (exStyle & WS_EX_CLIENTEDGE) {
        DrawBox(hdc, r, dark, light);
        InflateRect(&r, 1, 1);
        DrawBox(hdc, r, shadow, highlight);
        InflateRect(&r, 1, 1);
    }
    // Without the modal frame only a static edge is left to draw; with a client edge as well (3
    // rings) it lands on the outermost ring.
    if (!modal) {
        if (exStyle & WS_EX_STATICEDGE) DrawBox(hdc, r, shadow, highlight);
        return;
    }
    // The modal frame's three rings from inside out: face, highlight and shadow, then light and
    // dark shadow; with a client edge they sit outside its two rings.
    DrawBox(hdc, r, face, face);
    InflateRect(&r, 1, 1);
    DrawBox(hdc, r, highlight, shadow);
    InflateRect(&r, 1, 1);
    DrawBox(hdc, r, light, dark);
}

void TileImage(HDC hdc, const RECT& rect, CKelImage& image)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    const CKelGdiHandle<HBITMAP> bitmap(image.GetHBITMAP());
    if (!bitmap) return;
    const CKelGdiHandle<HBRUSH> brush(CreatePatternBrush(bitmap.Get()));
    if (!brush) return;
    // The brush origin is in device units.
    POINT origin{rect.left, rect.top};
    LPtoDP(hdc, &origin, 1);
    POINT previous{};
    // Aligns the pattern with the rectangle's top-left so the image starts there rather than at
    // the device origin; the previous origin is put back afterwards.
    SetBrushOrgEx(hdc, origin.x, origin.y, &previous);
    FillRect(hdc, &rect, brush.Get());
    SetBrushOrgEx(hdc, previous.x, previous.y, nullptr);
}

Gdiplus::ColorMatrix GreyMatrix()
{
    constexpr Gdiplus::REAL r = 0.3086f, g = 0.6094f, b = 0.0820f;
    // GDI+ multiplies the row vector (r, g, b, a, 1) by this matrix, so each colour channel
    // becomes 0.3086 r + 0.6094 g + 0.0820 b while alpha passes through.
    return Gdiplus::ColorMatrix{{{r, r, r, 0, 0}, {g, g, g, 0, 0}, {b, b, b, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}}};
}
