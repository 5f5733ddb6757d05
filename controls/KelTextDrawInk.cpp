/*
 * Turns an image strip into inked 32-bit pixels and lays glyph cells onto a DC through one
 * offscreen buffer. Prepare locks the GDI+ bitmap once for each image and ink pair. It maps every
 * pixel to the ink, the colour key or itself, and stores the result in pixels_. A Run clips its
 * line to the DC's clip box and reuses or grows the shared Buffer. It fills or copies the
 * background into the buffer, Cell copies non-key pixels from pixels_ into it, and the destructor
 * blits it back. Run reads size_ and pixels_, so a successful Prepare must come first.
 */
#include "controls/KelTextDrawInk.h"

#include "services/KelDraw.h"

#include <algorithm>
#include <utility>

namespace {

// Inked pixels equal to this value are never copied by Cell.
constexpr uint32_t kKey = 0xFF00FF;  // magenta as a DIB pixel

uint32_t Pixel(COLORREF colour)
{
    // COLORREF keeps red in the low byte, while a DIB pixel keeps it in bits 16..23: RGB(1,2,3),
    // stored as 0x030201, becomes 0x010203.
    return static_cast<uint32_t>(GetRValue(colour)) << 16 | static_cast<uint32_t>(GetGValue(colour)) << 8 |
           GetBValue(colour);
}

} // namespace

class CKelTextDrawInk::Buffer {
public:
    // A memory DC compatible with the screen; its bitmap is a DIB section, so its pixels can be
    // written directly.
    Buffer(int width, int height) : dc_(CreateCompatibleDC(nullptr)), size_{width, height}
    {
        const BITMAPINFO info = TopDownDibInfo(width, height);
        void* bits = nullptr;
        bitmap_.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        // When either creation fails, bits_ stays null and Fits always answers false.
        if (dc_ && bitmap_) {
            old_ = SelectObject(dc_, bitmap_.Get());
            bits_ = static_cast<uint32_t*>(bits);
        }
    }
    ~Buffer()
    {
        // The original bitmap goes back into the DC before the DC is deleted, so bitmap_ is no
        // longer selected when its handle is freed.
        if (old_) SelectObject(dc_, old_);
        if (dc_) DeleteDC(dc_);
    }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    bool Fits(int width, int height) const { return bits_ && width <= size_.cx && height <= size_.cy; }
    SIZE Size() const { return size_; }
    HDC Dc() const { return dc_; }
    // Rows are top-down and 32 bits wide, so row y begins y * width pixels in, with no padding.
    uint32_t* Row(int y) const { return bits_ + static_cast<ptrdiff_t>(y) * size_.cx; }

private:
    HDC dc_;
    SIZE size_;
    CKelGdiHandle<HBITMAP> bitmap_;
    HGDIOBJ old_ = nullptr;
    uint32_t* bits_ = nullptr;
};

CKelTextDrawInk::CKelTextDrawInk() = default;
CKelTextDrawInk::~CKelTextDrawInk() = default;

void CKelTextDrawInk::SetImage(CKelPtr<CKelImage> image)
{
    image_ = std::move(image);
    // An empty pixels_ together with CLR_INVALID forces the next Prepare to ink again.
    pixels_.clear();
    ink_ = CLR_INVALID;
}

SIZE CKelTextDrawInk::Size() const
{
    if (!image_ || !image_->EnsureLoaded()) return {};
    // The whole image: a strip registered with cells reports one cell as its width.
    Gdiplus::Bitmap* bitmap = image_->Bitmap()->Image();
    return {static_cast<LONG>(bitmap->GetWidth()), static_cast<LONG>(bitmap->GetHeight())};
}

bool CKelTextDrawInk::Prepare(COLORREF ink)
{
    // The same ink on an already inked strip costs nothing.
    if (!pixels_.empty() && ink == ink_) return true;
    const SIZE size = Size();
    if (size.cx <= 0 || size.cy <= 0) return false;
    Gdiplus::Bitmap* bitmap = image_->Bitmap()->Image();
    Gdiplus::Rect all(0, 0, size.cx, size.cy);
    Gdiplus::BitmapData data{};
    // The bits are requested as 32bpp ARGB whatever the image's own format, so every pixel reads
    // as one uint32_t.
    if (bitmap->LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok) return false;
    pixels_.resize(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
    const uint32_t inked = Pixel(ink);
    for (int y = 0; y < size.cy; ++y) {
        // Rows are stepped by Stride bytes, not by the width, since the locked rows may be padded.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const BYTE*>(data.Scan0) + y * data.Stride);
        for (int x = 0; x < size.cx; ++x) {
            const uint32_t argb = row[x];
            // Alpha is dropped from the stored pixel: a pure black pixel takes the ink, and an
            // alpha of 0 becomes the key.
            const uint32_t rgb = argb & 0xFFFFFF;
            // Fully transparent pixels are left out like the key.
            pixels_[static_cast<size_t>(y) * size.cx + x] = (argb >> 24) == 0 ? kKey : rgb == 0 ? inked : rgb;
        }
    }
    bitmap->UnlockBits(&data);
    // size_ changes only on success, and Run sizes its copies from it.
    size_ = size;
    ink_ = ink;
    return true;
}

CKelTextDrawInk::Run::Run(CKelTextDrawInk& ink, HDC dc, int x, int y, int width, bool opaque, COLORREF background)
    : ink_(ink), dc_(dc), x_(x), y_(y), width_(width), ready_(false)
{
    // Only the part the DC shows: a run of a huge text needs no huge buffer.
    RECT visible{};
    // Example: x -30, width 200 and a visible span of 0..100 give skip_ 30, width_ 100 and x_ 0;
    // if GetClipBox fails, the whole run is used.
    if (GetClipBox(dc_, &visible) != ERROR) {
        skip_ = std::max(0, static_cast<int>(visible.left) - x_);
        width_ = std::min(x_ + width_, static_cast<int>(visible.right)) - x_ - skip_;
        x_ += skip_;
    }
    const int height = ink_.size_.cy;
    // With nothing visible, or no inked strip height, ready_ stays false, and Cell and the
    // destructor do nothing.
    if (width_ <= 0 || height <= 0) return;
    if (!ink_.buffer_ || !ink_.buffer_->Fits(width_, height)) {
        // Grown on both axes, so runs of different shapes settle on one buffer.
        const SIZE old = ink_.buffer_ ? ink_.buffer_->Size() : SIZE{};
        // The old buffer's DC and bitmap are released before the larger one is made.
        ink_.buffer_.reset();
        ink_.buffer_ = std::make_unique<Buffer>(std::max<int>(width_, old.cx), std::max<int>(height, old.cy));
        // A buffer that failed to allocate leaves the run not ready.
        if (!ink_.buffer_->Fits(width_, height)) return;
    }
    if (opaque) {
        const uint32_t fill = Pixel(background);
        for (int row = 0; row < height; ++row) std::fill_n(ink_.buffer_->Row(row), width_, fill);
    } else if (!BitBlt(ink_.buffer_->Dc(), 0, 0, width_, height, dc_, x_, y_, SRCCOPY)) {
        return;
    }
    // The cells are laid into the buffer's memory: GDI must be done with it.
    GdiFlush();
    ready_ = true;
}

CKelTextDrawInk::Run::~Run()
{
    // The buffer goes back only when the run was prepared; its height is the strip's.
    if (ready_) BitBlt(dc_, x_, y_, width_, ink_.size_.cy, ink_.buffer_->Dc(), 0, 0, SRCCOPY);
}

void CKelTextDrawInk::Run::Cell(int srcX, int width, int at)
{
    if (!ready_) return;
    // at is counted from the run's start, and the buffer begins skip_ columns later.
    at -= skip_;
    // Clipped to the strip and to the run.
    const int from = std::max({0, -srcX, -at});
    const int to = std::min({width, static_cast<int>(ink_.size_.cx) - srcX, width_ - at});
    if (from >= to) return;
    for (int row = 0; row < ink_.size_.cy; ++row) {
        const uint32_t* source = ink_.pixels_.data() + static_cast<size_t>(row) * ink_.size_.cx + srcX;
        uint32_t* target = ink_.buffer_->Row(row) + at;
        for (int i = from; i < to; ++i) {
            // Key pixels leave whatever the buffer already holds.
            if (source[i] != kKey) target[i] = source[i];
        }
    }
}
