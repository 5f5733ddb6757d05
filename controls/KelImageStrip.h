#pragma once
#include "action/KelPtr.h"
#include "services/KelImage.h"

#include <windows.h>

// A state image: four frames of equal width side by side, in the order
// normal, hover, pressed (or checked), disabled.
class CKelImageStrip {
public:
    enum State { kNormal, kHover, kPressed, kDisabled, kStateCount };

    CKelImageStrip() = default;
    explicit CKelImageStrip(CKelPtr<CKelImage> image) : image_(std::move(image)) {}

    void SetImage(CKelPtr<CKelImage> image) { image_ = std::move(image); }
    const CKelPtr<CKelImage>& GetImage() const { return image_; }
    explicit operator bool() const { return static_cast<bool>(image_); }

    // A frame's size: a quarter of the image's width, its whole height; empty
    // while the image is not loaded.
    SIZE FrameSize() const;
    // Where the state's frame lies in the image.
    RECT Frame(State state) const;
    // The state's frame at (x, y) in its own size; FALSE without an image.
    BOOL Draw(HDC dc, int x, int y, State state) const;

private:
    CKelPtr<CKelImage> image_;
};
