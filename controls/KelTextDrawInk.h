#pragma once
#include "action/KelGdiHandle.h"
#include "action/KelPtr.h"
#include "services/KelImage.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

// A strip of glyphs or digits ready to draw in an ink colour: black pixels of
// the image take the ink, 0xFF00FF stays transparent, other colours are drawn
// as they are. The inked pixels are kept until the image or the ink changes.
//
// A line is drawn as one run: the area under it is copied into a buffer once,
// the glyph cells are laid into the buffer pixel by pixel and the buffer is
// copied back once. Under Wine a keyed blit per glyph costs about 50 us, a
// plain copy of a whole line a few.
class CKelTextDrawInk {
public:
    CKelTextDrawInk();
    ~CKelTextDrawInk();
    CKelTextDrawInk(const CKelTextDrawInk&) = delete;
    CKelTextDrawInk& operator=(const CKelTextDrawInk&) = delete;

    void SetImage(CKelPtr<CKelImage> image);
    // The whole image's size; empty until it has loaded.
    SIZE Size() const;
    // Inks the pixels for ink; false while there is no loaded image.
    bool Prepare(COLORREF ink);

    // One line: the area (x, y, x + width, strip height) of dc, filled with
    // background when opaque, takes the cells laid into it and is written back
    // when the run ends. Only after Prepare succeeded.
    class Run {
    public:
        Run(CKelTextDrawInk& ink, HDC dc, int x, int y, int width, bool opaque, COLORREF background);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

        // The cell [srcX, srcX + width) of the strip at column at of the run;
        // what lies outside the strip or the run is left out.
        void Cell(int srcX, int width, int at);

    private:
        CKelTextDrawInk& ink_;
        HDC dc_;
        int x_;
        int y_;
        int width_;
        int skip_ = 0;  // columns of the run left of what the DC shows
        bool ready_;
    };

private:
    // A top-down 32-bit DIB section selected into its own DC.
    class Buffer;

    CKelPtr<CKelImage> image_;
    // The inked strip, 0x00RRGGBB per pixel, the colour key where transparent.
    std::vector<uint32_t> pixels_;
    SIZE size_{};
    COLORREF ink_ = CLR_INVALID;
    // Grown to the widest run drawn so far.
    std::unique_ptr<Buffer> buffer_;
};
