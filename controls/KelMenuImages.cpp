#include "controls/KelMenuImages.h"

#include "services/KelDraw.h"
#include "services/KelImage.h"
#include "wnd/KelDC.h"

#include <utility>

namespace {

// Icons larger than this are refused: no menu shows them.
constexpr int kMaxCell = 256;

// Pattern where the source is black, destination where it is white.
constexpr DWORD kRopPSDPxax = 0xB8074A;

// A memory DC for a scope.
struct MemoryDC {
    HDC dc;
    explicit MemoryDC(HDC reference) : dc(CreateCompatibleDC(reference)) {}
    ~MemoryDC()
    {
        if (dc) DeleteDC(dc);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
};

} // namespace

CKelMenuImages::CKelMenuImages(CKelImage& image, int cx, int cy, COLORREF maskColour) : mask_(maskColour)
{
    const int width = image.Width(), height = image.Height();
    if (cx <= 0 || cy <= 0 || cx > kMaxCell || cy > kMaxCell || width < cx || height < cy) return;
    // The image's own transparent pixels take the mask colour.
    strip_.Reset(KeyedCopy(image, mask_ != KEL_MENU_NO_MASK ? mask_ : CKelImage::kColourKey));
    if (!strip_) return;
    size_ = {cx, cy};
    count_ = width / cx;
}

void CKelMenuImages::Draw(HDC dc, int index, int x, int y, bool disabled, COLORREF highlight,
                          COLORREF shadow) const
{
    if (!Has(index)) return;
    MemoryDC source(dc);
    if (!source.dc) return;
    CKelSelectObject selectStrip(source.dc, strip_.Get());
    const int cx = size_.cx, cy = size_.cy, left = index * cx;
    const bool masked = mask_ != KEL_MENU_NO_MASK;
    if (!disabled) {
        if (masked) TransparentBlt(dc, x, y, cx, cy, source.dc, left, 0, cx, cy, mask_);
        else BitBlt(dc, x, y, cx, cy, source.dc, left, 0, SRCCOPY);
        return;
    }
    // The icon's shape as a monochrome mask (white where transparent), then
    // stamped twice: highlight offset by one pixel, shadow in place.
    MemoryDC shape(dc);
    CKelGdiHandle<HBITMAP> mono(CreateBitmap(cx, cy, 1, 1, nullptr));
    if (!shape.dc || !mono) return;
    CKelSelectObject selectMono(shape.dc, mono.Get());
    if (masked) {
        SetBkColor(source.dc, mask_);
        BitBlt(shape.dc, 0, 0, cx, cy, source.dc, left, 0, SRCCOPY);
    } else {
        PatBlt(shape.dc, 0, 0, cx, cy, BLACKNESS);
    }
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    const std::pair<COLORREF, int> stamps[] = {{highlight, 1}, {shadow, 0}};
    for (const auto& [tone, offset] : stamps) {
        CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(tone));
        CKelSelectObject selectBrush(dc, brush.Get());
        BitBlt(dc, x + offset, y + offset, cx, cy, shape.dc, 0, 0, kRopPSDPxax);
    }
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
}
