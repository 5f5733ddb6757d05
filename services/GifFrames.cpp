/*
 * Indexes a GIF's frames once, then rebuilds the logical screen for any frame on request. Open
 * walks the block stream of the data it keeps and records, for each image whose data is whole, its
 * placement, palette offset, transparency, disposal and the offset of its compressed pixels; it
 * decodes nothing. Compose replays frames in order onto screen_, applying each frame's disposal
 * just before the next is drawn, and drawn_ lets it go on from where it stopped. Draw decodes one
 * frame's LZW codes straight onto screen_, and Dispose undoes a frame from saved_ or by clearing
 * its rectangle.
 */
#include "services/GifFrames.h"

#include <cstring>

namespace {

constexpr uint8_t kExtension = 0x21;
constexpr uint8_t kControl = 0xF9;
constexpr uint8_t kImage = 0x2C;
constexpr uint8_t kTrailer = 0x3B;
constexpr int kMaxCodes = 4096;

// Bytes of a colour table announced by a packed field, 0 without one.
size_t ColourTableBytes(uint8_t packed)
{
    // The low three bits N give 2^(N+1) colours of 3 bytes each: N = 7 gives 3 * 256 = 768 bytes.
    return (packed & 0x80) ? 3u * (2u << (packed & 7)) : 0;
}

unsigned Word(const uint8_t* at)
{
    // Little-endian: bytes 0x40 0x01 give 320.
    return static_cast<unsigned>(at[0] | at[1] << 8);
}

// Skips a run of data sub-blocks (length byte, data) up to its empty block.
// Returns false when the data ends first.
bool SkipSubBlocks(const std::vector<uint8_t>& data, size_t& at)
{
    while (at < data.size()) {
        const size_t length = data[at];
        ++at;
        if (length == 0) return true;
        // Comparing with what remains, rather than adding length to at, keeps the sum from
        // wrapping.
        if (length > data.size() - at) return false;
        at += length;
    }
    return false;
}

// The rows of a frame in the order its pixels come: four passes when interlaced.
std::vector<int> RowOrder(int height, bool interlaced)
{
    std::vector<int> rows;
    rows.reserve(static_cast<size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) rows.push_back(y);
        return rows;
    }
    // Pass starts and steps: for a height of 5 the order is 0, 4, 2, 1, 3.
    constexpr int kStart[] = {0, 4, 2, 1};
    constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = kStart[pass]; y < height; y += kStep[pass]) rows.push_back(y);
    }
    return rows;
}

} // namespace

bool GifFrames::Open(std::vector<uint8_t> data, size_t maxFrames)
{
    // State is reset before any check, so a failed Open leaves no frames and Compose answers null.
    data_ = std::move(data);
    frames_.clear();
    screen_.clear();
    drawn_ = 0;
    // Six signature bytes, then the seven-byte screen descriptor whose packed field is byte 10.
    constexpr size_t kHeader = 6 + 7;
    if (data_.size() < kHeader || maxFrames == 0) return false;
    if (std::memcmp(data_.data(), "GIF87a", 6) != 0 && std::memcmp(data_.data(), "GIF89a", 6) != 0) return false;
    width_ = static_cast<int>(Word(&data_[6]));
    height_ = static_cast<int>(Word(&data_[8]));
    if (width_ == 0 || height_ == 0 || static_cast<size_t>(width_) * static_cast<size_t>(height_) > kMaxPixels)
        return false;
    size_t at = kHeader;
    const size_t globalPalette = at;
    const size_t globalBytes = ColourTableBytes(data_[10]);
    if (globalBytes > data_.size() - at) return false;
    at += globalBytes;

    // Collects a control extension's values until the next image takes them; it is reset after
    // each image, so a control block applies only to the image after it.
    Frame next;
    while (at < data_.size() && frames_.size() < maxFrames) {
        const uint8_t block = data_[at++];
        if (block == kTrailer) break;
        if (block == kExtension) {
            if (at >= data_.size()) break;
            const uint8_t label = data_[at++];
            // Six bytes from the block size on: size, packed field, two delay bytes, transparent
            // index and terminator. SkipSubBlocks then steps over the block from its size byte.
            if (label == kControl && data_.size() - at >= 6 && data_[at] >= 4) {
                const uint8_t packed = data_[at + 1];
                next.disposal = (packed >> 2) & 7;
                next.delay = Word(&data_[at + 2]);
                // -1 never equals a colour index, so without the flag no pixel is skipped as
                // transparent.
                next.transparent = (packed & 1) ? data_[at + 4] : -1;
            }
            if (!SkipSubBlocks(data_, at)) break;
        } else if (block == kImage) {
            constexpr size_t kDescriptor = 9;
            if (kDescriptor > data_.size() - at) break;
            next.left = static_cast<int>(Word(&data_[at]));
            next.top = static_cast<int>(Word(&data_[at + 2]));
            next.width = static_cast<int>(Word(&data_[at + 4]));
            next.height = static_cast<int>(Word(&data_[at + 6]));
            const uint8_t packed = data_[at + 8];
            next.interlaced = (packed & 0x40) != 0;
            at += kDescriptor;
            const size_t localBytes = ColourTableBytes(packed);
            if (localBytes > data_.size() - at) break;
            // An offset into data_; a frame without its own table uses the global one, and when
            // that is absent too colours is 0 and Draw writes none of its pixels.
            next.palette = localBytes ? at : globalPalette;
            next.colours = (localBytes ? localBytes : globalBytes) / 3;
            at += localBytes;
            next.image = at;
            // Breaking here drops the frame, so a file cut short keeps only the frames before it.
            if (at >= data_.size()) break;
            ++at;  // the LZW minimum code size
            if (!SkipSubBlocks(data_, at)) break;
            frames_.push_back(next);
            next = Frame();
        } else {
            // An unknown block ends the walk; frames found so far are kept.
            break;
        }
    }
    if (frames_.empty()) return false;
    // All zero: the screen starts transparent.
    screen_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    return true;
}

const std::vector<uint32_t>* GifFrames::Compose(size_t index)
{
    if (index >= frames_.size()) return nullptr;
    // drawn_ - 1 is the frame on screen. With drawn_ = 3, index 1 redraws from frame 0, while
    // index 2 draws nothing and returns the screen as it is.
    if (index + 1 < drawn_) {
        std::fill(screen_.begin(), screen_.end(), 0);
        drawn_ = 0;
    }
    while (drawn_ <= index) {
        // A frame's disposal is applied only when the next frame is drawn, so the screen returned
        // still shows the frame itself.
        if (drawn_ > 0) Dispose(frames_[drawn_ - 1]);
        const Frame& frame = frames_[drawn_];
        if (frame.disposal == 3) saved_ = screen_;
        Draw(frame);
        ++drawn_;
    }
    return &screen_;
}

void GifFrames::Dispose(const Frame& frame)
{
    // Swapping brings back the screen from before the frame; the discarded screen in saved_ is
    // overwritten at the next snapshot.
    if (frame.disposal == 3 && saved_.size() == screen_.size()) {
        screen_.swap(saved_);
    } else if (frame.disposal == 2) {
        for (int y = frame.top; y < frame.top + frame.height && y < height_; ++y) {
            for (int x = frame.left; x < frame.left + frame.width && x < width_; ++x)
                screen_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = 0;
        }
    }
}

void GifFrames::Draw(const Frame& frame)
{
    const int minimum = data_[frame.image];
    const size_t pixels = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
    // A frame larger than any screen kept is not drawn: decoding its pixels
    // only to clip them could take seconds.
    if (minimum < 1 || minimum > 11 || pixels == 0 || pixels > kMaxPixels) return;
    const std::vector<int> rows = RowOrder(frame.height, frame.interlaced);
    size_t pixel = 0;
    // Counts each pixel even when it is not written, so later pixels keep their places; rows maps
    // the row of arrival to the screen row.
    auto put = [&](int index) {
        if (pixel >= pixels) return;
        const int x = frame.left + static_cast<int>(pixel % static_cast<size_t>(frame.width));
        const int y = frame.top + rows[pixel / static_cast<size_t>(frame.width)];
        ++pixel;
        // Transparent, out-of-palette and off-screen pixels are consumed but leave the screen as
        // it is.
        if (index == frame.transparent || static_cast<size_t>(index) >= frame.colours || x >= width_ || y >= height_)
            return;
        const uint8_t* rgb = &data_[frame.palette + 3 * static_cast<size_t>(index)];
        screen_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] =
            0xFF000000u | static_cast<uint32_t>(rgb[0]) << 16 | static_cast<uint32_t>(rgb[1]) << 8 | rgb[2];
    };

    // With minimum 8: clear is 256, end 257, codes start 9 bits wide and the first new entry is
    // 258.
    const int clear = 1 << minimum;
    const int end = clear + 1;
    int size = minimum + 1;
    int next = clear + 2;
    int previous = -1;
    int first = 0;
    uint16_t prefix[kMaxCodes];
    uint8_t suffix[kMaxCodes];
    uint8_t stack[kMaxCodes + 1];
    // Codes below clear stand for themselves.
    for (int code = 0; code < clear; ++code) suffix[code] = static_cast<uint8_t>(code);

    uint32_t bits = 0;
    int held = 0;
    size_t at = frame.image + 1;
    size_t blockLeft = 0;
    while (pixel < pixels) {
        while (held < size) {
            if (blockLeft == 0) {
                // A zero-length block or the end of the data stops the frame, leaving its
                // remaining pixels as they were.
                if (at >= data_.size() || data_[at] == 0) return;
                blockLeft = data_[at++];
            }
            // Codes are packed least significant bit first, and a code may span sub-block
            // boundaries.
            bits |= static_cast<uint32_t>(data_[at++]) << held;
            held += 8;
            --blockLeft;
        }
        int code = static_cast<int>(bits & ((1u << size) - 1));
        bits >>= size;
        held -= size;
        if (code == clear) {
            size = minimum + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end) return;
        if (previous < 0) {
            // The first code after a clear must be a literal.
            if (code > clear) return;
            put(code);
            previous = first = code;
            continue;
        }
        const int in = code;
        int depth = 0;
        // A code equal to next is the previous string followed by its own first byte; any higher
        // code is broken data.
        if (code >= next) {
            if (code > next) return;
            stack[depth++] = static_cast<uint8_t>(first);
            code = previous;
        }
        // Walks prefixes back to a literal, pushing suffixes so that popping puts the bytes out in
        // order.
        while (code > clear) {
            stack[depth++] = suffix[code];
            code = prefix[code];
        }
        first = suffix[code];
        stack[depth++] = static_cast<uint8_t>(first);
        while (depth > 0) put(stack[--depth]);
        // At 4096 entries the table stops growing and codes stay 12 bits wide until a clear code.
        if (next < kMaxCodes) {
            prefix[next] = static_cast<uint16_t>(previous);
            suffix[next] = static_cast<uint8_t>(first);
            ++next;
            // Once next reaches 2^size the width grows: at 9 bits, entry 512 makes it 10.
            if (next == (1 << size) && size < 12) ++size;
        }
        // The code as read, not the literal the walk ended on, is the prefix of the next entry.
        previous = in;
    }
}
