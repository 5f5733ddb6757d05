#include "services/AnimatedBitmap.h"

#include "services/GifFrames.h"

#include <cstring>

using namespace Gdiplus;

namespace {

// A screen DC for as long as a graphics object made on it lives.
class ScreenGraphics {
public:
    ScreenGraphics() : dc_(GetDC(nullptr)), graphics_(dc_) {}
    ~ScreenGraphics() { ReleaseDC(nullptr, dc_); }
    ScreenGraphics(const ScreenGraphics&) = delete;
    ScreenGraphics& operator=(const ScreenGraphics&) = delete;

    Graphics& Get() { return graphics_; }

private:
    HDC dc_;
    Graphics graphics_;
};

// The bytes of a file that starts with "GIF" (up to 64 MB), else empty.
// GIFs are decoded by GifFrames: GDI+ reads every frame of a GIF when it opens
// it (a file of thousands of frames would hold its window's creation for
// seconds) and, on some platforms, composes frames disposed to the background
// over the background colour and sizes the screen by the first frame.
std::vector<uint8_t> ReadGif(const wchar_t* path)
{
    constexpr DWORD kLargestRead = 64u << 20;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::vector<uint8_t> data;
    char signature[3] = {};
    DWORD read = 0;
    const DWORD size = GetFileSize(file, nullptr);
    if (size != INVALID_FILE_SIZE && size <= kLargestRead && ReadFile(file, signature, 3, &read, nullptr) &&
        read == 3 && std::memcmp(signature, "GIF", 3) == 0 && SetFilePointer(file, 0, nullptr, FILE_BEGIN) == 0) {
        data.resize(size);
        if (!ReadFile(file, data.data(), size, &read, nullptr) || read != size) data.clear();
    }
    CloseHandle(file);
    return data;
}

std::unique_ptr<Bitmap> NewPremultiplied(int width, int height)
{
    std::unique_ptr<Bitmap> bitmap(new Bitmap(width, height, PixelFormat32bppPARGB));
    return bitmap->GetLastStatus() == Ok ? std::move(bitmap) : nullptr;
}

// Copies premultiplied pixels (rows top down, as wide as the bitmap) into it.
bool CopyPixels(const std::vector<uint32_t>& pixels, Bitmap& into)
{
    const Rect all(0, 0, static_cast<INT>(into.GetWidth()), static_cast<INT>(into.GetHeight()));
    if (pixels.size() != static_cast<size_t>(all.Width) * static_cast<size_t>(all.Height)) return false;
    BitmapData data{};
    if (into.LockBits(&all, ImageLockModeWrite, PixelFormat32bppPARGB, &data) != Ok) return false;
    for (INT y = 0; y < all.Height; ++y) {
        std::memcpy(static_cast<BYTE*>(data.Scan0) + y * data.Stride, &pixels[static_cast<size_t>(y) * all.Width],
                    static_cast<size_t>(all.Width) * 4);
    }
    into.UnlockBits(&data);
    return true;
}

// The image (its selected frame) as a new 32-bit premultiplied bitmap, null
// when GDI+ cannot convert it. Indexed bitmaps draw wrong on some platforms
// (the pixels of a row's last partial byte in 1 and 4-bit images); 32-bit
// ones draw right, and the cached bitmaps made of them draw fastest.
std::unique_ptr<Bitmap> ToPremultiplied(Bitmap& source)
{
    const UINT width = source.GetWidth();
    const UINT height = source.GetHeight();
    std::unique_ptr<Bitmap> converted = NewPremultiplied(static_cast<INT>(width), static_cast<INT>(height));
    if (!converted) return nullptr;
    const Rect all(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    BitmapData into{};
    if (converted->LockBits(&all, ImageLockModeWrite, PixelFormat32bppPARGB, &into) != Ok) return nullptr;
    // GDI+ converts straight into the new bitmap's rows.
    BitmapData from = into;
    const Status read = source.LockBits(&all, ImageLockModeRead | ImageLockModeUserInputBuf, PixelFormat32bppPARGB,
                                        &from);
    if (read == Ok) source.UnlockBits(&from);
    converted->UnlockBits(&into);
    return read == Ok ? std::move(converted) : nullptr;
}

// GDI+ leaves alpha in the composed bitmap: 0 where the image was
// transparent, 255 elsewhere. TransparentBlt compares whole 32-bit pixels on
// some platforms, so a magenta pixel of the image would not match the key that
// a transparent one matches; the bitmap is made plain RGB, as a screen copy is.
void ClearAlpha(HBITMAP bitmap)
{
    DIBSECTION section{};
    if (GetObject(bitmap, sizeof section, &section) != sizeof section || !section.dsBm.bmBits ||
        section.dsBm.bmBitsPixel != 32)
        return;
    GdiFlush();
    auto* row = static_cast<BYTE*>(section.dsBm.bmBits);
    for (LONG y = 0; y < section.dsBm.bmHeight; ++y, row += section.dsBm.bmWidthBytes) {
        for (LONG x = 0; x < section.dsBm.bmWidth; ++x) row[x * 4 + 3] = 0;
    }
}

} // namespace

std::unique_ptr<AnimatedBitmap> AnimatedBitmap::FromFile(const wchar_t* path, int cellCount, int cellDelay)
{
    if (!path) return nullptr;
    std::vector<uint8_t> gifData = ReadGif(path);
    std::unique_ptr<GifFrames> gif;
    std::unique_ptr<Bitmap> image;
    if (!gifData.empty()) {
        gif = std::make_unique<GifFrames>();
        // A strip's cells come from a GIF's first frame.
        if (!gif->Open(std::move(gifData), cellCount > 0 ? 1 : kMaxFrames)) return nullptr;
        image = NewPremultiplied(gif->Width(), gif->Height());
    } else {
        image.reset(new Bitmap(path, FALSE));
    }
    if (!image || image->GetLastStatus() != Ok) return nullptr;
    std::unique_ptr<AnimatedBitmap> animated(new AnimatedBitmap(std::move(image), cellCount, cellDelay));
    animated->gif_ = std::move(gif);
    if (!animated->MakeFrames()) return nullptr;
    return animated;
}

std::unique_ptr<AnimatedBitmap> AnimatedBitmap::FromHBITMAP(HBITMAP bitmap, int cellCount, int cellDelay)
{
    if (!bitmap) return nullptr;
    std::unique_ptr<Bitmap> image(Bitmap::FromHBITMAP(bitmap, nullptr));
    if (!image || image->GetLastStatus() != Ok) return nullptr;
    std::unique_ptr<AnimatedBitmap> animated(new AnimatedBitmap(std::move(image), cellCount, cellDelay));
    if (!animated->MakeFrames()) return nullptr;
    return animated;
}

AnimatedBitmap::AnimatedBitmap(std::unique_ptr<Bitmap> image, int cellCount, int cellDelay)
    : image_(std::move(image)), cellCount_(cellCount > 0 ? cellCount : 0), cellDelay_(cellDelay)
{
}

AnimatedBitmap::~AnimatedBitmap() = default;

bool AnimatedBitmap::MakeFrames()
{
    if (gif_ && !SelectFrame(0)) return false;
    if (cellCount_ > 0) {
        gif_.reset();
        return MakeCellFrames();
    }
    if (gif_) {
        frameCount_ = static_cast<int>(gif_->FrameCount());
        for (size_t frame = 0; frame < gif_->FrameCount(); ++frame) frameDelays_.push_back(gif_->Delay(frame));
    } else if (!ReadFrames()) {
        return false;
    }
    frames_.resize(static_cast<size_t>(frameCount_));
    current_ = 0;
    // A single image is converted once; stretched drawing and GetHBITMAP use it too.
    if (frameCount_ == 1 && !Convert()) return false;
    // The first frame is made now: an image GDI+ cannot draw fails its load.
    return Frame(0) != nullptr;
}

bool AnimatedBitmap::ReadFrames()
{
    const UINT dimensions = image_->GetFrameDimensionsCount();
    if (dimensions == 0) return false;
    std::vector<GUID> list(dimensions);
    status_ = image_->GetFrameDimensionsList(list.data(), dimensions);
    if (status_ != Ok) return false;
    dimension_ = list[0];
    const UINT frames = image_->GetFrameCount(&dimension_);
    if (frames == 0) return false;
    frameCount_ = frames < kMaxFrames ? static_cast<int>(frames) : kMaxFrames;

    const UINT size = image_->GetPropertyItemSize(PropertyTagFrameDelay);
    if (size >= sizeof(PropertyItem)) {
        std::vector<BYTE> buffer(size);
        auto* item = reinterpret_cast<PropertyItem*>(buffer.data());
        if (image_->GetPropertyItem(PropertyTagFrameDelay, size, item) == Ok && item->value) {
            const size_t count = item->length / sizeof(UINT);
            frameDelays_.resize(count);
            std::memcpy(frameDelays_.data(), item->value, count * sizeof(UINT));
        }
    }
    return true;
}

bool AnimatedBitmap::SelectFrame(int index)
{
    if (!gif_) return image_->SelectActiveFrame(&dimension_, static_cast<UINT>(index)) == Ok;
    const std::vector<uint32_t>* pixels = gif_->Compose(static_cast<size_t>(index));
    return pixels && CopyPixels(*pixels, *image_);
}

bool AnimatedBitmap::Convert()
{
    if (image_->GetPixelFormat() == PixelFormat32bppPARGB) return true;
    std::unique_ptr<Bitmap> converted = ToPremultiplied(*image_);
    if (!converted) {
        status_ = GenericError;
        return false;
    }
    image_ = std::move(converted);
    return true;
}

bool AnimatedBitmap::MakeCellFrames()
{
    if (Width() <= 0 || Height() <= 0 || !Convert()) return false;
    frameCount_ = cellCount_;
    frames_.resize(static_cast<size_t>(frameCount_));
    current_ = 0;
    return Frame(0) != nullptr;
}

std::unique_ptr<CachedBitmap> AnimatedBitmap::Decode(int index) const
{
    ScreenGraphics screen;
    std::unique_ptr<Bitmap> frame;
    if (cellCount_ > 0) {
        const int width = Width();
        frame.reset(image_->Clone(index * width, 0, width, Height(), image_->GetPixelFormat()));
        if (!frame || (status_ = frame->GetLastStatus()) != Ok) return nullptr;
    } else if (gif_ && frameCount_ > 1) {
        const std::vector<uint32_t>* pixels = gif_->Compose(static_cast<size_t>(index));
        frame = NewPremultiplied(Width(), Height());
        if (!pixels || !frame || !CopyPixels(*pixels, *frame)) {
            status_ = GenericError;
            return nullptr;
        }
    } else if (frameCount_ > 1) {
        status_ = image_->SelectActiveFrame(&dimension_, static_cast<UINT>(index));
        if (status_ != Ok) return nullptr;
        frame = ToPremultiplied(*image_);
        // Stretched drawing and GetHBITMAP show the selected frame: keep it.
        if (index != selected_) image_->SelectActiveFrame(&dimension_, static_cast<UINT>(selected_));
        if (!frame) {
            status_ = GenericError;
            return nullptr;
        }
    }
    std::unique_ptr<CachedBitmap> cached(new CachedBitmap(frame ? frame.get() : image_.get(), &screen.Get()));
    status_ = cached->GetLastStatus();
    return status_ == Ok ? std::move(cached) : nullptr;
}

CachedBitmap* AnimatedBitmap::Frame(int index) const
{
    auto& slot = frames_[static_cast<size_t>(index)];
    if (slot) return slot.get();
    const size_t bytes = static_cast<size_t>(Width()) * static_cast<size_t>(Height()) * 4;
    if (cachedBytes_ + bytes > kCachedBytes) {
        for (auto& frame : frames_) frame.reset();
        cachedBytes_ = 0;
    }
    slot = Decode(index);
    if (slot) cachedBytes_ += bytes;
    return slot.get();
}

int AnimatedBitmap::CachedFrames() const
{
    int count = 0;
    for (const auto& frame : frames_) count += frame != nullptr;
    return count;
}

int AnimatedBitmap::Width() const
{
    const int width = static_cast<int>(image_->GetWidth());
    return cellCount_ > 0 ? width / cellCount_ : width;
}

int AnimatedBitmap::Height() const
{
    return static_cast<int>(image_->GetHeight());
}

void AnimatedBitmap::SetFrame(int index)
{
    current_ = index >= 0 && index < frameCount_ ? index : 0;
}

DWORD AnimatedBitmap::FrameDuration(int index) const
{
    DWORD duration = 0;
    if (cellCount_ > 0) {
        duration = cellDelay_ > 0 ? static_cast<DWORD>(cellDelay_) : 0;
    } else if (index >= 0 && static_cast<size_t>(index) < frameDelays_.size()) {
        duration = frameDelays_[static_cast<size_t>(index)] * 10;
    }
    return duration ? duration : kDefaultFrameMs;
}

bool AnimatedBitmap::Animate(double speed, bool selectFrame, DWORD now)
{
    if (frameCount_ <= 1 || (cellCount_ <= 0 && frameDelays_.empty()) || speed <= 0) return false;
    // The first frame's time starts with the first call.
    if (!started_) {
        started_ = true;
        lastChange_ = now;
        return false;
    }
    const DWORD due = static_cast<DWORD>(FrameDuration(current_) / speed + 0.5);
    if (now - lastChange_ < due) return false;
    lastChange_ = now;
    current_ = (current_ + 1) % frameCount_;
    if (selectFrame && cellCount_ <= 0 && SelectFrame(current_)) selected_ = current_;
    return true;
}

Status AnimatedBitmap::DrawAt(HDC hdc, int x, int y) const
{
    if (!hdc || frames_.empty()) return InvalidParameter;
    CachedBitmap* frame = Frame(current_);
    if (!frame) return status_;
    Graphics graphics(hdc);
    return graphics.DrawCachedBitmap(frame, x, y);
}

Status AnimatedBitmap::DrawStretched(HDC hdc, const Rect& dest, const Rect& src, Unit unit,
                                     const ImageAttributes* attributes, InterpolationMode interpolation) const
{
    if (!hdc) return InvalidParameter;
    Graphics graphics(hdc);
    graphics.SetInterpolationMode(interpolation);
    const int offset = cellCount_ > 0 ? current_ * Width() : 0;
    return graphics.DrawImage(image_.get(), dest, src.X + offset, src.Y, src.Width, src.Height, unit, attributes);
}

HBITMAP AnimatedBitmap::GetHBITMAP(COLORREF background) const
{
    HBITMAP bitmap = nullptr;
    Color colour(255, GetRValue(background), GetGValue(background), GetBValue(background));
    if (image_->GetHBITMAP(colour, &bitmap) != Ok) return nullptr;
    ClearAlpha(bitmap);
    return bitmap;
}
