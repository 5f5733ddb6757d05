/*
 * Helpers that write test images to the temp folder and read drawn pixels back. Dib wraps a 32-bit
 * top-down DIB section selected into its own memory DC. Its pixel reads and writes touch the
 * section's bits directly after GdiFlush, so GDI drawing queued on the DC lands first. WriteBmp
 * and WriteGif build their files byte by byte, with WriteGif coding each single-colour frame
 * through a hand-built LZW stream; both return a TempFile path.
 */
#include "tests/images/image_test_support.h"

#include <cstdlib>
#include <fstream>
#include <vector>

Dib::Dib(int width, int height, COLORREF fill) : width_(width), height_(height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes rows top-down, so pixel (x, y) sits at bits_[y * width + x].
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<uint32_t*>(bits);
    dc_ = CreateCompatibleDC(nullptr);
    // The DC's original object is kept so the destructor and Deselect can put it back.
    previous_ = SelectObject(dc_, bitmap_);
    Fill(fill);
}

Dib::~Dib()
{
    if (previous_) SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
}

COLORREF Dib::Pixel(int x, int y) const
{
    GdiFlush();
    const uint32_t p = bits_[y * width_ + x];
    // DIB pixels are 0x00RRGGBB while COLORREF is 0x00BBGGRR, so the channels are swapped:
    // 0x00FF8000 becomes RGB(255, 128, 0).
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

void Dib::SetPixelColour(int x, int y, COLORREF colour)
{
    GdiFlush();
    bits_[y * width_ + x] = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

void Dib::Fill(COLORREF colour)
{
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) SetPixelColour(x, y, colour);
    }
}

void Dib::Deselect()
{
    if (previous_) SelectObject(dc_, previous_);
    previous_ = nullptr;
}

void Dib::Reselect()
{
    // Only reselects when previous_ is null, so a second call leaves the saved original object
    // untouched.
    if (!previous_) previous_ = SelectObject(dc_, bitmap_);
}

std::string Dib::Bytes() const
{
    GdiFlush();
    std::string colours;
    for (int i = 0; i < width_ * height_; ++i) {
        // Appends the three low bytes of each pixel in memory order, which leaves out the top
        // (alpha) byte.
        const uint32_t p = bits_[i] & 0xFFFFFF;
        colours.append(reinterpret_cast<const char*>(&p), 3);
    }
    return colours;
}

std::string TempFile(const std::string& name)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "kel_images_" + name;
}

std::string WriteBmp(const std::string& name, int width, int height, const std::function<COLORREF(int, int)>& colourAt)
{
    // BMP rows are padded to a multiple of 4 bytes: width 3 needs 9 bytes and gets 12, width 400
    // needs 1200 and is already aligned.
    const int stride = (width * 3 + 3) & ~3;
    std::vector<char> pixels(static_cast<size_t>(stride * height), 0);
    for (int y = 0; y < height; ++y) {
        // A positive biHeight means bottom-up storage, so row y is written at height - 1 - y.
        char* row = pixels.data() + (height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            const COLORREF c = colourAt(x, y);
            row[x * 3] = static_cast<char>(GetBValue(c));
            row[x * 3 + 1] = static_cast<char>(GetGValue(c));
            row[x * 3 + 2] = static_cast<char>(GetRValue(c));
        }
    }
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    // 0x4D42 is "BM" when read little-endian.
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(pixels.size());
    const std::string path = TempFile(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    return path;
}

std::string WriteTwoFrameGif(const std::string& name, int delay)
{
    return WriteGif(name, delay, 2);
}

namespace {

// The LZW data (minimum code size 2) of a frame whose pixels all have palette
// index `index`: a run is coded as codes of one, two, three... pixels, each
// new code being the entry the decoder makes from the one before.
std::vector<unsigned char> ConstantFrameLzw(size_t pixels, unsigned index)
{
    // With minimum code size 2, codes 0-3 are palette indices, 4 is clear, 5 is end, and 6 is the
    // first free entry.
    constexpr unsigned kClear = 4;
    constexpr unsigned kEnd = 5;
    std::vector<unsigned char> bytes;
    unsigned long long bits = 0;
    int held = 0;
    // Code width starts at 3 bits and grows, up to 12, while next no longer fits; codes are packed
    // least significant bit first, and whole bytes are flushed as they fill.
    const auto emit = [&](unsigned code, unsigned next) {
        int width = 3;
        while (width < 12 && next >= (1u << width)) ++width;
        bits |= static_cast<unsigned long long>(code) << held;
        for (held += width; held >= 8; held -= 8, bits >>= 8) bytes.push_back(static_cast<unsigned char>(bits));
    };
    unsigned next = kClear + 2;
    emit(kClear, next);
    // Runs of length 1, 2, 3... follow each other: six pixels become clear, index, 6 (two pixels),
    // 7 (three pixels), end. The last run is cut to what is left.
    for (size_t left = pixels, length = 1; left; ++length) {
        const size_t run = length < left ? length : left;
        emit(run == 1 ? index : kClear + static_cast<unsigned>(run), next);
        // The decoder adds no entry after the first code following a clear, so next only grows
        // from the second run on.
        if (length > 1) ++next;
        left -= run;
    }
    emit(kEnd, next);
    // Any leftover bits go out as a final partial byte.
    if (held) bytes.push_back(static_cast<unsigned char>(bits));
    return bytes;
}

} // namespace

std::string WriteGif(const std::string& name, int delay, int frames, int width, int height)
{
    const auto lo = [](int v) { return static_cast<unsigned char>(v & 0xFF); };
    const auto hi = [](int v) { return static_cast<unsigned char>((v >> 8) & 0xFF); };
    // A 0x80 packed byte declares a two-entry global palette, with index 0 red and index 1 blue,
    // which i % 2 picks per frame.
    std::vector<unsigned char> gif = {'G', 'I', 'F', '8', '9', 'a', lo(width), hi(width), lo(height), hi(height),
                                      0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF};
    for (int i = 0; i < frames; ++i) {
        // Graphic control extension with the delay, then a frame covering the
        // screen in one colour, its data in sub-blocks of at most 255 bytes.
        const unsigned char head[] = {0x21, 0xF9, 4, 0, lo(delay), hi(delay), 0, 0,
                                      0x2C, 0, 0, 0, 0, lo(width), hi(width), lo(height), hi(height), 0, 2};
        gif.insert(gif.end(), std::begin(head), std::end(head));
        const std::vector<unsigned char> data =
            ConstantFrameLzw(static_cast<size_t>(width) * static_cast<size_t>(height), static_cast<unsigned>(i % 2));
        for (size_t at = 0; at < data.size(); at += 255) {
            const size_t piece = data.size() - at < 255 ? data.size() - at : 255;
            gif.push_back(static_cast<unsigned char>(piece));
            gif.insert(gif.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + piece));
        }
        // A zero-length sub-block ends the frame's data.
        gif.push_back(0);
    }
    // 0x3B is the GIF trailer.
    gif.push_back(0x3B);
    const std::string path = TempFile(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
    return path;
}

bool NearColour(COLORREF a, COLORREF b, int tolerance)
{
    // The BYTE channels are promoted to int, so the differences may go negative before abs.
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

void CaptureClient(HWND hwnd, Dib& into)
{
    const HDC dc = GetDC(hwnd);
    // Copies from the window's DC origin, only as much as the Dib's size holds.
    BitBlt(into.Dc(), 0, 0, into.Width(), into.Height(), dc, 0, 0, SRCCOPY);
    ReleaseDC(hwnd, dc);
}

CKelColorSet ColorSetOf(std::initializer_list<std::pair<KelColor, COLORREF>> colours)
{
    // Value-initialising leaves every colour not named at zero, which is black.
    CKelColorSet set{};
    for (const auto& [which, colour] : colours) set[which] = colour;
    return set;
}
