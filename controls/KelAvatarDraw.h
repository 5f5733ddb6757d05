#pragma once
#include "action/KelPtr.h"
#include "services/KelImage.h"

#include <windows.h>

#include <array>

// One slot of an avatar: its image, empty when the slot holds no layer.
struct CKelAvatarLayer {
    CKelPtr<CKelImage> image;
};

// The 24 layers of an avatar in painter's order (slot 0 first). A layer is
// given by part index; the slot table says where each part goes.
class CKelAvatarDraw {
public:
    static constexpr int kLayerCount = 24;

    // The slot of a part; a part outside 0..23 goes to slot 0.
    static int SlotOf(int part);

    void Clear();
    void SetLayer(int part, CKelPtr<CKelImage> image);
    const CKelAvatarLayer& Slot(int slot) const { return slots_[static_cast<size_t>(slot)]; }

    // The size of the first slot whose image is loaded; 0 x 0 when none is.
    SIZE FirstLoadedSize() const;
    bool IsAnimated() const;
    // Every loaded layer at its own size, all at the place that centres the
    // first loaded one in area; greyscale draws them without colour.
    void Draw(HDC dc, SIZE area, bool greyscale) const;

private:
    std::array<CKelAvatarLayer, kLayerCount> slots_;
};
