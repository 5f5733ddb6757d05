#include "services/AnimatedBitmap.h"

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

} // namespace

std::unique_ptr<AnimatedBitmap> AnimatedBitmap::FromFile(const wchar_t* path, int cellCount, int cellDelay)
{
    if (!path) return nullptr;
    std::unique_ptr<Bitmap> image(new Bitmap(path, FALSE));
    if (image->GetLastStatus() != Ok) return nullptr;
    std::unique_ptr<AnimatedBitmap> animated(new AnimatedBitmap(std::move(image), cellCount, cellDelay));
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
    if (cellCount_ > 0) return MakeCellFrames();

    const UINT dimensions = image_->GetFrameDimensionsCount();
    if (dimensions == 0) return false;
    std::vector<GUID> list(dimensions);
    status_ = image_->GetFrameDimensionsList(list.data(), dimensions);
    if (status_ != Ok) return false;
    dimension_ = list[0];
    frameCount_ = static_cast<int>(image_->GetFrameCount(&dimension_));
    if (frameCount_ <= 0) return false;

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

    ScreenGraphics screen;
    for (int i = 0; i < frameCount_; ++i) {
        status_ = image_->SelectActiveFrame(&dimension_, static_cast<UINT>(i));
        if (status_ != Ok || !CacheFrame(*image_, screen.Get())) return false;
    }
    status_ = image_->SelectActiveFrame(&dimension_, 0);
    current_ = 0;
    return status_ == Ok;
}

bool AnimatedBitmap::MakeCellFrames()
{
    const int width = static_cast<int>(image_->GetWidth()) / cellCount_;
    const int height = static_cast<int>(image_->GetHeight());
    if (width <= 0 || height <= 0) return false;
    ScreenGraphics screen;
    for (int cell = 0; cell < cellCount_; ++cell) {
        std::unique_ptr<Bitmap> piece(image_->Clone(cell * width, 0, width, height, image_->GetPixelFormat()));
        if (!piece || piece->GetLastStatus() != Ok || !CacheFrame(*piece, screen.Get())) return false;
    }
    frameCount_ = cellCount_;
    current_ = 0;
    return true;
}

bool AnimatedBitmap::CacheFrame(Bitmap& frame, Graphics& screen)
{
    std::unique_ptr<CachedBitmap> cached(new CachedBitmap(&frame, &screen));
    status_ = cached->GetLastStatus();
    if (status_ != Ok) return false;
    frames_.push_back(std::move(cached));
    return true;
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
    if (selectFrame && cellCount_ <= 0) image_->SelectActiveFrame(&dimension_, static_cast<UINT>(current_));
    return true;
}

Status AnimatedBitmap::DrawAt(HDC hdc, int x, int y) const
{
    if (!hdc || frames_.empty()) return InvalidParameter;
    Graphics graphics(hdc);
    return graphics.DrawCachedBitmap(frames_[static_cast<size_t>(current_)].get(), x, y);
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
    return bitmap;
}
