#pragma once
#include "controls/KelTextDrawInk.h"

#include <windows.h>

#include <string_view>

// Digits drawn from an image of the ten digits 0 to 9 in equal cells, left to
// right: a cell is the image width / 10 wide (the columns left over are never
// drawn) and the image height high.
class CKelNumberDraw {
public:
    virtual ~CKelNumberDraw() = default;

    void Set(CKelPtr<CKelImage> image, int gap);
    int Gap() const { return gap_; }

    // Every byte takes one cell and the gap; empty without a loaded image.
    SIZE Measure(std::string_view text) const;
    // Draws the digits at (x, y); any other byte (a minus sign) leaves its
    // cell empty. OPAQUE first fills the run with background.
    bool Draw(HDC dc, int x, int y, std::string_view text, COLORREF ink, COLORREF background, int bkMode);

private:
    // The cell size; empty when there is no image to cut ten cells from.
    SIZE Cell() const;

    int gap_ = 0;
    CKelTextDrawInk ink_;
};
