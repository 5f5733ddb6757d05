/*
 * Draws numbers from an image of ten digit cells, through CKelTextDrawInk. Measure and Draw both
 * give every byte one cell plus the gap.
 */
#include "controls/KelNumberDraw.h"

#include <utility>

void CKelNumberDraw::Set(CKelPtr<CKelImage> image, int gap)
{
    ink_.SetImage(std::move(image));
    gap_ = gap;
}

SIZE CKelNumberDraw::Cell() const
{
    const SIZE size = ink_.Size();
    // For example, a 125-pixel-wide image gives 12-pixel cells; an image narrower than 10 pixels
    // gives no cell at all.
    if (size.cx / 10 <= 0 || size.cy <= 0) return {};
    return {size.cx / 10, size.cy};
}

SIZE CKelNumberDraw::Measure(std::string_view text) const
{
    const SIZE cell = Cell();
    if (cell.cx <= 0) return {};
    // "-42" with 12-pixel cells and a gap of 2 measures 3 × 14 = 42.
    return {static_cast<LONG>(text.size()) * (cell.cx + gap_), cell.cy};
}

bool CKelNumberDraw::Draw(HDC dc, int x, int y, std::string_view text, COLORREF ink, COLORREF background, int bkMode)
{
    const SIZE cell = Cell();
    if (!dc || cell.cx <= 0 || !ink_.Prepare(ink)) return false;
    CKelTextDrawInk::Run run(ink_, dc, x, y, Measure(text).cx, bkMode == OPAQUE, background);
    int pen = 0;
    for (const char c : text) {
        // The pen advances for every byte, so a non-digit leaves a blank cell.
        if (c >= '0' && c <= '9') run.Cell(cell.cx * (c - '0'), cell.cx, pen);
        pen += cell.cx + gap_;
    }
    return true;
}
