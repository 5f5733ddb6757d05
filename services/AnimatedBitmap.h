#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>
#include <vector>

class GifFrames;

// A GDI+ bitmap with frames: either the file's own frames (an animated GIF,
// with their delays) or a horizontal strip of equal cells played with one
// delay. A frame becomes a cached bitmap when it is first drawn, so a file of
// thousands of frames opens at once; the cached frames share a byte budget.
// GIFs are decoded by GifFrames, other files by GDI+; every image and frame is
// kept 32-bit premultiplied.
class AnimatedBitmap : public Gdiplus::GdiplusBase {
public:
    static constexpr int kDefaultFrameMs = 100;
    // Frames beyond this many are not played.
    static constexpr int kMaxFrames = 1000;
    // Decoded frames kept at once; past it the others are let go and made
    // again when they come round.
    static constexpr size_t kCachedBytes = 32u << 20;

    // Null when GDI+ cannot read the file or make its frames.
    static std::unique_ptr<AnimatedBitmap> FromFile(const wchar_t* path, int cellCount, int cellDelay);
    static std::unique_ptr<AnimatedBitmap> FromHBITMAP(HBITMAP bitmap, int cellCount, int cellDelay);

    ~AnimatedBitmap();
    AnimatedBitmap(const AnimatedBitmap&) = delete;
    AnimatedBitmap& operator=(const AnimatedBitmap&) = delete;

    Gdiplus::Status LastStatus() const { return status_; }
    Gdiplus::Bitmap* Image() const { return image_.get(); }
    int FrameCount() const { return frameCount_; }
    int CellCount() const { return cellCount_; }
    int CurrentFrame() const { return current_; }
    // Frames decoded into cached bitmaps now.
    int CachedFrames() const;
    // The image width, or one cell's width for a strip.
    int Width() const;
    int Height() const;

    void SetFrame(int index);
    // Duration of frame index in milliseconds before the speed applies.
    DWORD FrameDuration(int index) const;
    // Advances to the next frame when its time (measured with now) has come.
    bool Animate(double speed, bool selectFrame, DWORD now);

    Gdiplus::Status DrawAt(HDC hdc, int x, int y) const;
    Gdiplus::Status DrawStretched(HDC hdc, const Gdiplus::Rect& dest, const Gdiplus::Rect& src, Gdiplus::Unit unit,
                                  const Gdiplus::ImageAttributes* attributes,
                                  Gdiplus::InterpolationMode interpolation) const;
    // A new GDI bitmap of the current image composed on the background colour.
    HBITMAP GetHBITMAP(COLORREF background) const;

private:
    AnimatedBitmap(std::unique_ptr<Gdiplus::Bitmap> image, int cellCount, int cellDelay);
    bool MakeFrames();
    bool MakeCellFrames();
    // Frame count and delays of a file GDI+ opened.
    bool ReadFrames();
    // Makes frame index the one the image shows (for stretched drawing and GetHBITMAP).
    bool SelectFrame(int index);
    // Replaces a single image by its 32-bit premultiplied copy.
    bool Convert();
    // The cached bitmap of frame index, made now if it is not there yet.
    Gdiplus::CachedBitmap* Frame(int index) const;
    std::unique_ptr<Gdiplus::CachedBitmap> Decode(int index) const;

    mutable Gdiplus::Status status_ = Gdiplus::Ok;
    std::unique_ptr<Gdiplus::Bitmap> image_;
    // A GIF's frames, composed into image_ as they are selected.
    std::unique_ptr<GifFrames> gif_;
    int frameCount_ = 0;
    int cellCount_ = 0;
    int current_ = 0;
    int cellDelay_ = 0;
    int selected_ = 0;  // the frame the image shows
    DWORD lastChange_ = 0;
    bool started_ = false;
    GUID dimension_{};
    std::vector<UINT> frameDelays_;  // hundredths of a second, one per frame; empty without the property
    // One slot per frame, empty until the frame is drawn.
    mutable std::vector<std::unique_ptr<Gdiplus::CachedBitmap>> frames_;
    mutable size_t cachedBytes_ = 0;
};
