/*
 * Each engine change runs through Change, so it happens under the painting lock and repaints the
 * box.
 */
#include "controls/KelTextDrawCtrl.h"

void CKelTextDrawCtrl::SetStrip(CKelPtr<CKelImage> image, std::string glyphs, int gap)
{
    Change([&] { GetEngine().Set(std::move(image), std::move(glyphs), gap); });
}

void CKelTextDrawCtrl::SetCells(int half, int full)
{
    Change([&] { GetEngine().SetCells(half, full); });
}
