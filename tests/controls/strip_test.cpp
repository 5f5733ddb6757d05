// The four-frame state strip: where each state's frame lies and what it draws.
#include "controls/KelImageStrip.h"
#include "tests/images/image_test_support.h"

#include <gtest/gtest.h>

namespace {

// One colour per state, in state order: frame k of the strip is painted all in kFrames[k].
constexpr COLORREF kFrames[CKelImageStrip::kStateCount] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200),
                                                          RGB(90, 90, 90)};

CKelPtr<CKelImage> FourFrames()
{
    // A 16 by 5 bitmap where column x takes kFrames[x / 4], so columns 0-3 are frame 0 and 12-15
    // frame 3: four frames of 4 by 5.
    const std::string file = WriteBmp("strip4.bmp", 16, 5, [](int x, int) { return kFrames[x / 4]; });
    CKelPtr<CKelImage> image = LoadImage(file.c_str());
    // A failed load or decode gives an empty pointer, so the strip tests false and ASSERT_TRUE
    // stops the test.
    return image && image->EnsureLoaded() ? image : CKelPtr<CKelImage>();
}

} // namespace

TEST(ImageStrip, EachStateDrawsItsOwnFrame)
{
    const CKelImageStrip strip(FourFrames());
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip.FrameSize().cx, 4);
    EXPECT_EQ(strip.FrameSize().cy, 5);
    for (int state = CKelImageStrip::kNormal; state < CKelImageStrip::kStateCount; ++state) {
        const auto which = static_cast<CKelImageStrip::State>(state);
        const RECT frame = strip.Frame(which);
        EXPECT_EQ(frame.left, 4 * state) << state;
        EXPECT_EQ(frame.right, 4 * state + 4) << state;
        Dib dib(10, 10, RGB(255, 255, 255));
        // Drawn at (3, 2), the 4 by 5 frame covers x 3..6 and y 2..6: (6, 6) is its far corner,
        // while (7, 2) and (3, 7) lie just outside.
        ASSERT_TRUE(strip.Draw(dib.Dc(), 3, 2, which)) << state;
        EXPECT_EQ(dib.Pixel(3, 2), kFrames[state]) << state;
        EXPECT_EQ(dib.Pixel(6, 6), kFrames[state]) << state;
        EXPECT_EQ(dib.Pixel(7, 2), RGB(255, 255, 255)) << state << ": only one frame wide";
        EXPECT_EQ(dib.Pixel(3, 7), RGB(255, 255, 255)) << state;
    }
}

TEST(ImageStrip, WithoutAnImageNothingIsDrawn)
{
    // A default strip has no image: it tests false, its frame size is zero, and Draw fails without
    // touching the DIB.
    const CKelImageStrip empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.FrameSize().cx, 0);
    Dib dib(4, 4, RGB(1, 2, 3));
    EXPECT_FALSE(empty.Draw(dib.Dc(), 0, 0, CKelImageStrip::kHover));
    EXPECT_EQ(dib.Pixel(0, 0), RGB(1, 2, 3));
}
