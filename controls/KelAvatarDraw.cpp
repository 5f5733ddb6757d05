/*
 * Keeps the avatar's image slots and paints them: SetLayer maps a part index to its slot through
 * the table, and Draw walks the slots from first to last, so later slots land on top, each at the
 * offset that centres the first loaded image.
 */
#include "controls/KelAvatarDraw.h"

#include "services/KelDraw.h"

namespace {

// Slot of each part index.
constexpr int kSlotOfPart[CKelAvatarDraw::kLayerCount] = {8, 7, 6, 9, 5, 14, 15, 22, 0, 1, 2, 3,
                                                          4, 13, 10, 11, 12, 16, 17, 18, 19, 20, 21, 23};

} // namespace

int CKelAvatarDraw::SlotOf(int part)
{
    // Example: part 30 is out of range and goes to slot 0, replacing whatever that slot held.
    return part >= 0 && part < kLayerCount ? kSlotOfPart[part] : 0;
}

void CKelAvatarDraw::Clear()
{
    slots_.fill(CKelAvatarLayer{});
}

void CKelAvatarDraw::SetLayer(int part, CKelPtr<CKelImage> image)
{
    slots_[static_cast<size_t>(SlotOf(part))].image = std::move(image);
}

SIZE CKelAvatarDraw::FirstLoadedSize() const
{
    for (const CKelAvatarLayer& slot : slots_) {
        if (slot.image && slot.image->EnsureLoaded()) return SIZE{slot.image->Width(), slot.image->Height()};
    }
    return SIZE{};
}

bool CKelAvatarDraw::IsAnimated() const
{
    for (const CKelAvatarLayer& slot : slots_) {
        if (slot.image && slot.image->EnsureLoaded() && slot.image->FrameCount() > 1) return true;
    }
    return false;
}

void CKelAvatarDraw::Draw(HDC dc, SIZE area, bool greyscale) const
{
    const SIZE first = FirstLoadedSize();
    // Example: area 120 x 150 and first loaded image 100 x 140 give x 10, y 5; with nothing loaded
    // the size is 0 x 0 and the layers start at the area's centre.
    const int x = (area.cx - first.cx) / 2;
    const int y = (area.cy - first.cy) / 2;
    Gdiplus::ImageAttributes grey;
    if (greyscale) {
        const Gdiplus::ColorMatrix matrix = GreyMatrix();
        grey.SetColorMatrix(&matrix);
    }
    for (const CKelAvatarLayer& slot : slots_) {
        CKelImage* image = slot.image.Get();
        if (!image || !image->EnsureLoaded()) continue;
        const int w = image->Width();
        const int h = image->Height();
        image->AnimateAndDrawStretched(dc, Gdiplus::Rect(x, y, w, h), Gdiplus::Rect(0, 0, w, h), Gdiplus::UnitPixel,
                                       greyscale ? &grey : nullptr, Gdiplus::InterpolationModeDefault, 1.0);
    }
}
