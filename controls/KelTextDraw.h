#pragma once
#include "controls/KelTextDrawInk.h"
#include "controls/KelTextDrawString.h"

#include <windows.h>

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Text drawn from an image font: a glyph image holding the double-byte glyphs
// first, each a full cell wide, then the single-byte ones, each a half cell
// wide, and the glyph set naming the characters in cell order.
class CKelTextDraw {
public:
    virtual ~CKelTextDraw() = default;

    void Set(CKelPtr<CKelImage> image, std::string glyphs, int gap);
    // Cell widths below 1 take their defaults: full = image width / number of
    // glyphs, half = full / 2.
    void SetCells(int half, int full);
    int Gap() const { return gap_; }

    // A single-byte glyph advances half + gap; a double-byte glyph, and a
    // character the glyph set lacks (drawn as a blank cell), full + gap.
    // Empty without a loaded image or with an empty glyph set.
    SIZE Measure(std::string_view text) const;
    // Draws at (x, y); OPAQUE first fills the measured run with background.
    // False when there is nothing to draw with.
    bool Draw(HDC dc, int x, int y, std::string_view text, COLORREF ink, COLORREF background, int bkMode);

private:
    struct Cells {
        int full = 0;
        int half = 0;
        int height = 0;
    };
    // Where a glyph sits in the image: its index in the glyph set and how many
    // double-byte glyphs come before it.
    struct Glyph {
        int index = -1;
        int doublesBefore = 0;
    };

    bool Resolve(Cells& cells) const;
    // The glyph's first cell; index -1 when the glyph set lacks it.
    Glyph Find(std::string_view character) const;
    static int Advance(const Cells& cells, const Glyph& glyph, std::string_view character, int gap);

    int gap_ = 1;
    int halfCell_ = -1;
    int fullCell_ = -1;
    CKelTextDrawString glyphs_;
    CKelTextDrawInk ink_;
    std::array<Glyph, 256> singles_{};
    std::unordered_map<unsigned, Glyph> doubles_;
};
