// Image files drawn by a picture box against a reference decoder: every frame
// of every fixture (tests/images/image_fixtures.py makes them from icons Debian
// ships, with the reference decoder's straight RGBA pixels beside them),
// composited over the box's window colour.
#include "action/KelGdiHandle.h"
#include "controls/KelPictureBox.h"
#include "services/KelDraw.h"
#include "services/KelImage.h"
#include "tests/images/image_test_support.h"
#include "tests/support/RecordingWindow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

const auto* const g_environment = testing::AddGlobalTestEnvironment(new ModuleEnvironmentScope);

constexpr COLORREF kWindow = RGB(60, 130, 200);
constexpr int kTolerance = 8;
constexpr double kShareWithin = 0.99;

DWORD WINAPI StoppedClock()
{
    return 100000;
}

struct Fixture {
    std::string file;
    int frames = 0;
    int width = 0;
    int height = 0;
};

std::vector<Fixture> Fixtures()
{
    std::vector<Fixture> fixtures;
    std::ifstream list(std::string(KEL_IMAGE_FIXTURES) + "/fixtures.txt");
    for (Fixture f; list >> f.file >> f.frames >> f.width >> f.height;) fixtures.push_back(f);
    return fixtures;
}

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The reference's straight RGBA pixel over a colour.
COLORREF Composited(const std::string& rgba, size_t pixel, COLORREF under)
{
    const auto channel = [&](int i, BYTE base) {
        const int alpha = static_cast<unsigned char>(rgba[pixel * 4 + 3]);
        const int value = static_cast<unsigned char>(rgba[pixel * 4 + static_cast<size_t>(i)]);
        return static_cast<BYTE>((value * alpha + base * (255 - alpha) + 127) / 255);
    };
    return RGB(channel(0, GetRValue(under)), channel(1, GetGValue(under)), channel(2, GetBValue(under)));
}

// Checks that at least kShareWithin of the pixels drawn are within kTolerance
// of what expected(x, y) says, naming the first that is not.
void ExpectNear(const Dib& shown, const std::function<COLORREF(int, int)>& expected)
{
    int within = 0;
    std::string first;
    for (int y = 0; y < shown.Height(); ++y) {
        for (int x = 0; x < shown.Width(); ++x) {
            const COLORREF want = expected(x, y);
            const COLORREF got = shown.Pixel(x, y);
            if (NearColour(got, want, kTolerance)) {
                ++within;
            } else if (first.empty()) {
                std::ostringstream text;
                text << "first difference at " << x << "," << y << std::hex << ": drawn " << got << ", reference "
                     << want;
                first = text.str();
            }
        }
    }
    const int all = shown.Width() * shown.Height();
    EXPECT_GE(within, kShareWithin * all) << within << " of " << all << "; " << first;
}

std::string Path(const Fixture& f)
{
    return std::string(KEL_IMAGE_FIXTURES) + "/" + f.file;
}

std::string Reference(const Fixture& f, int frame)
{
    const std::string rgba = Read(Path(f) + "." + std::to_string(frame) + ".rgba");
    EXPECT_EQ(rgba.size(), static_cast<size_t>(f.width * f.height * 4));
    return rgba.size() == static_cast<size_t>(f.width * f.height * 4) ? rgba : std::string();
}

// Images held still: the box draws the frame it is set to.
class Decode : public testing::Test {
protected:
    void SetUp() override { CKelImage::SetClock(&StoppedClock); }
    void TearDown() override { CKelImage::SetClock(nullptr); }
};

} // namespace

// Transparent static, interlaced and animated GIFs (disposed to a background
// colour that is not the transparent one, or to the previous frame), 1, 2 and 4-bit PNG and BMP rows ending inside a
// byte (one keyed with magenta), palette and grey PNG with tRNS, interlaced
// PNG, progressive JPEG.
TEST_F(Decode, EveryFrameMatchesTheReferenceDecoder)
{
    const std::vector<Fixture> fixtures = Fixtures();
    ASSERT_EQ(fixtures.size(), 17u);
    RecordingWindow parent;
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.file);
        CKelPtr<CKelImage> image = LoadImage(Path(f).c_str(), nullptr, 0, 0, 0, 0, TRUE);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->FrameCount(), f.frames);
        ASSERT_EQ(image->Width(), f.width);
        ASSERT_EQ(image->Height(), f.height);
        CKelPictureBox box;
        ASSERT_TRUE(box.CreateBox(WS_CHILD, 0, RECT{0, 0, f.width, f.height}, parent.Get(), 1));
        box.SetColors(ColorSetOf({{UI_COLOR_WINDOW, kWindow}}));
        box.SetImage(image);
        for (int frame = 0; frame < f.frames; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            const std::string rgba = Reference(f, frame);
            ASSERT_FALSE(rgba.empty());
            image->SetFrame(frame);
            Dib shown(f.width, f.height, RGB(0, 0, 0));
            box.Redraw(shown.Dc());
            ExpectNear(shown, [&](int x, int y) { return Composited(rgba, static_cast<size_t>(y * f.width + x), kWindow); });
        }
    }
}

// Controls that key their images (strips, image fonts, regions) draw the
// bitmap composed on magenta and leave magenta out: transparent pixels and the
// magenta of a 4-bit BMP are left out alike.
TEST_F(Decode, MagentaStaysTheKeyOfEveryImage)
{
    constexpr COLORREF kKey = CKelImage::kColourKey;
    for (const Fixture& f : Fixtures()) {
        SCOPED_TRACE(f.file);
        CKelPtr<CKelImage> image = LoadImage(Path(f).c_str(), nullptr, 0, 0, 0, 0, TRUE);
        ASSERT_TRUE(image);
        const std::string rgba = Reference(f, 0);
        ASSERT_FALSE(rgba.empty());
        CKelGdiHandle<HBITMAP> composed(image->GetHBITMAP());
        ASSERT_TRUE(composed);
        Dib shown(f.width, f.height, kWindow);
        ASSERT_TRUE(DrawTransparent(shown.Dc(), composed.Get(), 0, 0, nullptr, kKey));
        ExpectNear(shown, [&](int x, int y) {
            const COLORREF onKey = Composited(rgba, static_cast<size_t>(y * f.width + x), kKey);
            return onKey == kKey ? kWindow : onKey;
        });
    }
}
