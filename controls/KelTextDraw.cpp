/*
 * Measures and draws text from an image font. Set indexes the glyph set once: single-byte
 * characters go into a 256-entry table keyed by byte, double-byte characters into a map keyed by
 * their two-byte code. Each entry records how many double-byte glyphs come before it. Resolve
 * derives cell sizes from the image and SetCells. Measure and Draw step through the text with the
 * same Advance, so the drawn run matches the measured width. Draw passes each found glyph's cell
 * to a CKelTextDrawInk::Run, which writes the whole line back when it ends.
 */
#include "controls/KelTextDraw.h"

#include <utility>

namespace {

unsigned Code(std::string_view character)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(character[i])); };
    // The lead byte becomes the high byte of the code, so bytes 0xB0 0xA1 give 0xB0A1; a single
    // byte keeps its value 0..255 and indexes singles_ directly.
    return character.size() == 2 ? byte(0) << 8 | byte(1) : byte(0);
}

} // namespace

void CKelTextDraw::Set(CKelPtr<CKelImage> image, std::string glyphs, int gap)
{
    ink_.SetImage(std::move(image));
    glyphs_ = CKelTextDrawString(std::move(glyphs));
    gap_ = gap;
    // Clearing both tables stops glyphs from an earlier set from being found.
    singles_.fill(Glyph{});
    doubles_.clear();
    int doubles = 0;
    for (int i = 0; i < glyphs_.Count(); ++i) {
        const std::string_view character = glyphs_.Character(i);
        // doubles counts the double-byte glyphs already passed, which gives this glyph's
        // doublesBefore.
        const Glyph glyph{i, doubles};
        if (CKelTextDrawString::IsDoubleByte(character)) {
            doubles_.emplace(Code(character), glyph);  // a duplicate keeps its first cell
            ++doubles;
        } else if (singles_[Code(character)].index < 0) {
            singles_[Code(character)] = glyph;
        }
    }
}

void CKelTextDraw::SetCells(int half, int full)
{
    halfCell_ = half;
    fullCell_ = full;
}

bool CKelTextDraw::Resolve(Cells& cells) const
{
    if (glyphs_.Count() == 0) return false;
    const SIZE size = ink_.Size();
    if (size.cx <= 0 || size.cy <= 0) return false;
    // With an image 300 wide, 20 glyphs and no cell set, full is 15 and half is 7.
    cells.full = fullCell_ >= 1 ? fullCell_ : size.cx / glyphs_.Count();
    cells.half = halfCell_ >= 1 ? halfCell_ : cells.full / 2;
    cells.height = size.cy;
    return true;
}

CKelTextDraw::Glyph CKelTextDraw::Find(std::string_view character) const
{
    if (!CKelTextDrawString::IsDoubleByte(character)) return singles_[Code(character)];
    const auto found = doubles_.find(Code(character));
    return found == doubles_.end() ? Glyph{} : found->second;
}

int CKelTextDraw::Advance(const Cells& cells, const Glyph& glyph, std::string_view character, int gap)
{
    // A character the set lacks advances a full cell even when it is single-byte.
    const bool half = glyph.index >= 0 && !CKelTextDrawString::IsDoubleByte(character);
    return (half ? cells.half : cells.full) + gap;
}

SIZE CKelTextDraw::Measure(std::string_view text) const
{
    Cells cells;
    if (!Resolve(cells)) return {};
    int width = 0;
    for (size_t at = 0; at < text.size();) {
        // CharLength keeps a lead byte together with its trail byte, so a double-byte character is
        // never split.
        const std::string_view character = text.substr(at, CKelTextDrawString::CharLength(text, at));
        width += Advance(cells, Find(character), character, gap_);
        at += character.size();
    }
    return {width, cells.height};
}

bool CKelTextDraw::Draw(HDC dc, int x, int y, std::string_view text, COLORREF ink, COLORREF background, int bkMode)
{
    Cells cells;
    if (!dc || !Resolve(cells) || !ink_.Prepare(ink)) return false;
    // The run spans the measured width, so an OPAQUE background covers blank cells as well as
    // inked ones.
    CKelTextDrawInk::Run run(ink_, dc, x, y, Measure(text).cx, bkMode == OPAQUE, background);
    int pen = 0;
    for (size_t at = 0; at < text.size();) {
        const std::string_view character = text.substr(at, CKelTextDrawString::CharLength(text, at));
        const Glyph glyph = Find(character);
        if (glyph.index >= 0) {
            const bool wide = CKelTextDrawString::IsDoubleByte(character);
            // Each earlier double-byte glyph adds a full cell and each earlier single-byte glyph a
            // half cell: with full 16, half 8, index 5 and 3 doubles before, srcX is 48 + 16 = 64.
            const int srcX = cells.full * glyph.doublesBefore + cells.half * (glyph.index - glyph.doublesBefore);
            run.Cell(srcX, wide ? cells.full : cells.half, pen);
        }
        // A missing glyph draws nothing but still moves the pen, which leaves a blank cell.
        pen += Advance(cells, glyph, character, gap_);
        at += character.size();
    }
    return true;
}
