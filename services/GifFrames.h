#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The frames of a GIF file as browsers show them: each frame drawn over what
// the frames before it left, on a logical screen that starts transparent. A
// frame's transparent colour lets what is under it show; a frame disposed to
// the background clears its rectangle to transparent (the background colour
// of the file is not painted), one disposed to the previous state puts back
// what was under it. Pixels are 32-bit premultiplied BGRA (32bppPARGB), rows
// top down. Nothing is read past the data.
class GifFrames {
public:
    // Screens of more pixels are refused (4096 x 4096; 64 MB a screen).
    static constexpr size_t kMaxPixels = size_t{1} << 24;

    // Walks the blocks, keeping at most maxFrames frames (a file of thousands
    // opens at once); false when the data is no GIF, its screen is empty or
    // too large, or it holds no whole frame. A file cut short keeps the frames
    // it holds whole.
    bool Open(std::vector<uint8_t> data, size_t maxFrames);

    int Width() const { return width_; }
    int Height() const { return height_; }
    size_t FrameCount() const { return frames_.size(); }
    // Hundredths of a second.
    unsigned Delay(size_t index) const { return index < frames_.size() ? frames_[index].delay : 0; }

    // The screen once frame index is drawn (Width() x Height() pixels), null
    // for an index past the frames. Going forward one frame draws only that
    // frame; going back draws again from the first. Broken image data leaves
    // the rest of its frame as it was.
    const std::vector<uint32_t>* Compose(size_t index);

private:
    struct Frame {
        size_t image = 0;  // the LZW minimum code size, then the sub-blocks
        size_t palette = 0;
        size_t colours = 0;
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        bool interlaced = false;
        int disposal = 0;
        int transparent = -1;
        unsigned delay = 0;
    };

    void Draw(const Frame& frame);
    void Dispose(const Frame& frame);

    std::vector<uint8_t> data_;
    std::vector<Frame> frames_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> screen_;
    std::vector<uint32_t> saved_;  // under the frame about to be disposed to the previous state
    size_t drawn_ = 0;             // frames drawn on screen_ so far
};
