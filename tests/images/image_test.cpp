/*
 * Exercises CKelImage loading, caching and animation against a fake clock that each test moves by
 * hand. Images come from BMP strips and GIFs written to the temp folder. Each one is drawn into a
 * small DIB, and its top-left pixel is compared with the colour the current frame should show; the
 * clock decides when Animate moves on. Later tests cover the shared image cache (pinned failures,
 * unique keys, keys from bitmap handles) and remote images fetched through FileCacheSystem from a
 * loopback server, with a MessageSink window collecting the ready message. SetUp installs the
 * clock before any image is made in a test.
 */
#include "services/FileCacheSystem.h"
#include "services/KelImage.h"
#include "tests/cache/http_test_support.h"
#include "tests/images/image_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

namespace {

// Message id handed to LoadImage and AddWaiter, then matched against what the sink received.
constexpr UINT kImageReady = WM_USER + 1000;
// Colours of the strip's four 100-pixel cells in frame order, so frame n of the four-frame strip
// draws kCells[n].
constexpr COLORREF kCells[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};

// The time CKelImage sees through FakeClock, in the same milliseconds as frame delays; tests move
// it with += and SetUp resets it.
std::atomic<DWORD> g_now{100000};
DWORD WINAPI FakeClock()
{
    return g_now.load();
}

// Images on a clock the test moves by hand.
class ImageTest : public testing::Test {
protected:
    // Every test starts from the same time, so a step of 99 then 1 lands exactly on a frame's
    // delay.
    void SetUp() override
    {
        g_now = 100000;
        CKelImage::SetClock(&FakeClock);
    }
    void TearDown() override { CKelImage::SetClock(nullptr); }
};

// The target is prefilled with RGB(1, 1, 1), so a pixel still of that colour means nothing was
// drawn; the image's current frame goes to the origin and the top-left pixel is returned.
COLORREF DrawnColour(CKelImage& image)
{
    Dib target(4, 4, RGB(1, 1, 1));
    EXPECT_TRUE(image.DrawAt(target.Dc(), 0, 0));
    return target.Pixel(0, 0);
}

std::string StripFile()
{
    // A 400 x 10 strip in which x / 100 picks the cell, e.g. x = 250 gives kCells[2].
    return WriteBmp("strip.bmp", 400, 10, [](int x, int) { return kCells[x / 100]; });
}

} // namespace

TEST_F(ImageTest, StripPlaysItsCellsAtTheDelayOverSpeed)
{
    struct Case {
        double speed;
        DWORD step;
    } const cases[] = {{1.0, 100}, {2.0, 50}};
    // At speed 1.0 a frame lasts 100 ms and at 2.0 it lasts 50 ms; one millisecond short of the
    // step Animate reports no change, and at the step it advances.
    for (const Case& c : cases) {
        // TRUE asks for a unique image, as UniqueRequestsMakeIndependentImages shows, so the
        // second case does not inherit the first one's frame; split into 4 frames, Width reports
        // one 100-pixel cell.
        CKelPtr<CKelImage> image = LoadImage(StripFile().c_str(), nullptr, 0, 0, 0, 0, TRUE, FALSE, 4, 0);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Width(), 100);
        EXPECT_EQ(image->Height(), 10);
        EXPECT_EQ(image->FrameCount(), 4);
        EXPECT_EQ(DrawnColour(*image), kCells[0]);
        EXPECT_FALSE(image->Animate(c.speed, false));  // starts the first frame's time
        // Five steps run past the last frame, so frame 5 checks the wrap back to frame 1 (5 % 4).
        for (int frame = 1; frame <= 5; ++frame) {
            g_now += c.step - 1;
            EXPECT_FALSE(image->Animate(c.speed, false)) << c.speed << " frame " << frame;
            g_now += 1;
            EXPECT_TRUE(image->Animate(c.speed, false)) << c.speed << " frame " << frame;
            EXPECT_EQ(image->CurrentFrame(), frame % 4);
            EXPECT_EQ(DrawnColour(*image), kCells[frame % 4]);
            // Stretched drawing moves the source right by the frame's cells.
            Dib stretched(8, 8);
            // The source rect has one cell's size at 0,0 and the image shifts it by the current
            // frame, so frame 2 samples columns 200-299; pixel (4, 4) lies well inside the 8 x 8
            // destination.
            EXPECT_TRUE(image->DrawStretched(stretched.Dc(), Gdiplus::Rect(0, 0, 8, 8), Gdiplus::Rect(0, 0, 100, 10),
                                             Gdiplus::UnitPixel, nullptr, Gdiplus::InterpolationModeNearestNeighbor));
            EXPECT_EQ(stretched.Pixel(4, 4), kCells[frame % 4]);
        }
    }
}

TEST_F(ImageTest, GifFramesUseTheirOwnDelays)
{
    CKelPtr<CKelImage> image = LoadImage(WriteTwoFrameGif("two.gif", 5).c_str(), nullptr, 0, 0, 0, 0, TRUE);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->FrameCount(), 2);
    // WriteTwoFrameGif's delay of 5 is in hundredths, which FrameDuration reports as 50 ms.
    EXPECT_EQ(image->Bitmap()->FrameDuration(0), 50u);
    EXPECT_EQ(DrawnColour(*image), RGB(255, 0, 0));
    image->Animate(1.0, false);
    g_now += 49;
    // With 49 of the 50 ms gone and a null DC, AnimateAndDraw reports no change and frame 0 stays
    // current.
    EXPECT_FALSE(image->AnimateAndDraw(nullptr, 0, 0, 1.0));
    EXPECT_EQ(image->CurrentFrame(), 0);
    g_now += 1;
    image->Animate(1.0, true);
    EXPECT_EQ(image->CurrentFrame(), 1);
    EXPECT_EQ(DrawnColour(*image), RGB(0, 0, 255));
    // The select flag also makes the frame current in the GDI+ image.
    Gdiplus::Color shown;
    ASSERT_EQ(image->Bitmap()->Image()->GetPixel(0, 0, &shown), Gdiplus::Ok);
    // Masking with 0xFFFFFF drops the alpha byte of the ARGB value, leaving pure blue as 0x0000FF.
    EXPECT_EQ(shown.GetValue() & 0xFFFFFF, 0x0000FFu);
}

TEST_F(ImageTest, FramesAreDecodedWhenTheyComeRoundAndTheirCountIsCapped)
{
    // 20,000 frames decoded up front held a window's creation for seconds.
    CKelPtr<CKelImage> image = LoadImage(WriteGif("many.gif", 5, 20000).c_str(), nullptr, 0, 0, 0, 0, TRUE);
    ASSERT_TRUE(image);
    // The 20,000 frames are capped at kMaxFrames; WriteGif alternates red (even i) and blue (odd
    // i).
    EXPECT_EQ(image->FrameCount(), AnimatedBitmap::kMaxFrames);
    EXPECT_EQ(image->Bitmap()->CachedFrames(), 1) << "only the first frame is decoded on load";
    image->Animate(1.0, false);
    for (int frame = 1; frame <= 3; ++frame) {
        g_now += 50;
        ASSERT_TRUE(image->Animate(1.0, false));
        EXPECT_EQ(DrawnColour(*image), frame % 2 ? RGB(0, 0, 255) : RGB(255, 0, 0)) << frame;
    }
    // Only the frames reached so far are decoded: frame 0 at load plus frames 1-3 from the three
    // steps makes 4.
    EXPECT_EQ(image->Bitmap()->CachedFrames(), 4);
    image->SetFrame(AnimatedBitmap::kMaxFrames - 1);
    EXPECT_EQ(DrawnColour(*image), RGB(0, 0, 255));
    // Decoding a frame for drawing leaves the selected frame alone.
    Gdiplus::Color shown;
    ASSERT_EQ(image->Bitmap()->Image()->GetPixel(0, 0, &shown), Gdiplus::Ok);
    EXPECT_EQ(shown.GetValue() & 0xFFFFFF, 0xFF0000u);
}

TEST_F(ImageTest, DecodedFramesShareOneBudget)
{
    // Frames of a 2048 x 2048 screen take 16 MB each: two fit the budget, the
    // third lets the others go.
    CKelPtr<CKelImage> image = LoadImage(WriteGif("big.gif", 5, 3, 2048, 2048).c_str(), nullptr, 0, 0, 0, 0, TRUE);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->FrameCount(), 3);
    image->SetFrame(1);
    EXPECT_EQ(DrawnColour(*image), RGB(0, 0, 255));
    // Frames 0 and 1 are now held, 32 MB in all.
    EXPECT_EQ(image->Bitmap()->CachedFrames(), 2);
    image->SetFrame(2);
    EXPECT_EQ(DrawnColour(*image), RGB(255, 0, 0));
    // Decoding frame 2 would exceed the budget, so only frame 2 remains cached.
    EXPECT_EQ(image->Bitmap()->CachedFrames(), 1);
}

// GIFs GifFrames refuses fail their load cleanly: a screen of 65535 x 65535
// (16 GB of pixels) and one of no pixels, each around a 1 x 1 frame.
TEST_F(ImageTest, AGifWhoseScreenCannotBeHeldFailsToLoad)
{
    // Each value overwrites the four bytes of screen width and height that WriteGif stores as two
    // little-endian 16-bit values.
    for (const char* size : {"\xFF\xFF\xFF\xFF", "\0\0\0\0"}) {
        const std::string path = WriteGif("screen.gif", 5, 1);
        {
            std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
            // Offset 6 is just past the six-byte "GIF89a" signature.
            file.seekp(6);
            file.write(size, 4);
        }
        EXPECT_FALSE(LoadImage(path.c_str(), nullptr, 0, 0, 0, 0, TRUE));
    }
    // The same file, rewritten without the patch, loads, so the failures come from the screen size
    // alone.
    EXPECT_TRUE(LoadImage(WriteGif("screen.gif", 5, 1).c_str(), nullptr, 0, 0, 0, 0, TRUE));
}

TEST_F(ImageTest, SingleFramesDoNotAnimateAndFrameIndexWraps)
{
    CKelPtr<CKelImage> single = LoadImage(WriteBmp("one.bmp", 3, 3, [](int, int) { return RGB(0, 0, 9); }).c_str());
    ASSERT_TRUE(single);
    EXPECT_EQ(single->FrameCount(), 1);
    g_now += 100000;
    // A single frame never advances, even after 100 seconds of fake time.
    EXPECT_FALSE(single->Animate(1.0, false));

    CKelPtr<CKelImage> strip = LoadImage(StripFile().c_str(), nullptr, 0, 0, 0, 0, TRUE, FALSE, 4, 10);
    strip->SetFrame(3);
    EXPECT_EQ(strip->CurrentFrame(), 3);
    strip->SetFrame(4);
    // SetFrame wraps: 4 on a four-frame strip gives 0, and -1 also leaves frame 0.
    EXPECT_EQ(strip->CurrentFrame(), 0);
    strip->SetFrame(-1);
    EXPECT_EQ(strip->CurrentFrame(), 0);
}

TEST_F(ImageTest, UniqueRequestsMakeIndependentImages)
{
    const std::string path = StripFile();
    CKelPtr<CKelImage> shared1 = LoadImage(path.c_str());
    CKelPtr<CKelImage> shared2 = LoadImage(path.c_str());
    // Plain loads of one path share one cached object keyed by the path itself.
    EXPECT_EQ(shared1.Get(), shared2.Get());
    EXPECT_EQ(shared1->CacheKey(), path);

    CKelPtr<CKelImage> first = LoadImage(path.c_str(), nullptr, 0, 0, 0, 0, TRUE, FALSE, 4, 0);
    CKelPtr<CKelImage> second = LoadImage(path.c_str(), nullptr, 0, 0, 0, 0, TRUE, FALSE, 4, 0);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_NE(first->CacheKey(), second->CacheKey());
    // rfind(prefix, 0) == 0 is a prefix test: each unique key starts with "path:" and then
    // differs.
    EXPECT_EQ(first->CacheKey().rfind(path + ":", 0), 0u);
    first->SetFrame(2);
    EXPECT_EQ(second->CurrentFrame(), 0);
}

TEST_F(ImageTest, MissingLocalFileFailsAndAPinnedFailureIsKept)
{
    const std::string path = TempFile("does-not-exist.png");
    EXPECT_FALSE(LoadImage(path.c_str()));
    // An unpinned failure leaves no entry behind.
    EXPECT_FALSE(CKelImage::Cache().Contains(path));

    // The pinned load still returns null the first time, but it leaves a failed entry in the
    // cache.
    EXPECT_FALSE(LoadImage(path.c_str(), nullptr, 0, 0, 0, 0, FALSE, TRUE));
    ASSERT_TRUE(CKelImage::Cache().Contains(path));
    // The second pinned request returns that failed entry, with kErrorLoad, one attempt and
    // FrameCount -1.
    CKelPtr<CKelImage> kept = LoadImage(path.c_str(), nullptr, 0, 0, 0, 0, FALSE, TRUE);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Error(), CKelImage::kErrorLoad);
    EXPECT_EQ(kept->LoadAttempts(), 1);
    EXPECT_FALSE(kept->DrawAt(nullptr, 0, 0));
    EXPECT_EQ(kept->FrameCount(), -1);
    EXPECT_FALSE(LoadImage(""));
    EXPECT_FALSE(LoadImage(nullptr));
}

TEST_F(ImageTest, BitmapImagesAreKeyedByHandle)
{
    Dib source(6, 2, RGB(0, 128, 0));
    // Takes the bitmap out of the Dib's DC before the image reads it.
    source.Deselect();
    const unsigned handle = static_cast<unsigned>(reinterpret_cast<UINT_PTR>(source.Bitmap()));
    // Pinned: made at once too, although the cache holds a counted copy.
    CKelPtr<CKelImage> image = LoadImageFromBitmap(source.Bitmap(), FALSE, TRUE, 3, 0);
    ASSERT_TRUE(image);
    // The key is "image_bitmap_handle_" followed by the handle in decimal.
    EXPECT_EQ(image->CacheKey(), "image_bitmap_handle_" + std::to_string(handle));
    EXPECT_TRUE(image->IsLoaded());
    // The 6-pixel-wide source is split into the 3 requested frames, each 2 pixels wide.
    EXPECT_EQ(image->Width(), 2);
    EXPECT_EQ(image->FrameCount(), 3);
    EXPECT_EQ(DrawnColour(*image), RGB(0, 128, 0));
    CKelPtr<CKelImage> copy = LoadImageFromBitmap(source.Bitmap(), TRUE);
    EXPECT_EQ(copy->CacheKey().rfind("image_bitmap_handle_" + std::to_string(handle) + ":", 0), 0u);
    EXPECT_FALSE(LoadImageFromBitmap(nullptr));
    // Clearing drops the pinned entry before the source Dib is destroyed at the end of the test.
    CKelImage::Cache().Clear();
}

TEST_F(ImageTest, RemoteImageArrivesWithItsMessage)
{
    ASSERT_FALSE(ServerBase().empty()) << "loopback server not running";
    const std::string url = ServerUrl("/bmp/3x2/00ff80");
    char local[1024];
    ASSERT_TRUE(FileCacheSystem::Instance()->LocalPathFor(url.c_str(), local, sizeof local));
    // Deleting the cached local copy forces a real fetch.
    DeleteFileA(local);
    MessageSink sink;
    CKelPtr<CKelImage> image = LoadImage(url.c_str(), sink.Handle(), kImageReady);
    ASSERT_TRUE(image);
    ASSERT_TRUE(sink.WaitFor(1));
    EXPECT_EQ(sink.Received()[0].message, kImageReady);
    // wparam points at the image's own SourceName buffer, not at a copy.
    EXPECT_EQ(reinterpret_cast<const char*>(sink.Received()[0].wparam), image->SourceName().c_str());
    EXPECT_TRUE(image->EnsureLoaded());
    EXPECT_EQ(image->LocalPath(), local);
    EXPECT_EQ(image->Width(), 3);
    EXPECT_EQ(DrawnColour(*image), RGB(0, 255, 128));

    // A second window asking for the loaded image is not queued again.
    CKelPtr<CKelImage> again = LoadImage(url.c_str(), sink.Handle(), kImageReady, 5);
    // With the image already loaded, the second request returns the same object.
    EXPECT_EQ(again.Get(), image.Get());
}

TEST_F(ImageTest, RemoteImageWaitsAndRefusedUrlsFail)
{
    // Schemes are case-insensitive: an upper-case one is fetched as well.
    const std::string base = ServerUrl("/bmp/2x2/");
    for (const std::string& url : {base + "102030", "HTTP://" + base.substr(7) + "405060"}) {
        char local[1024];
        ASSERT_TRUE(FileCacheSystem::Instance()->LocalPathFor(url.c_str(), local, sizeof local));
        DeleteFileA(local);
        // 20000 lets LoadImage wait, so the image is loaded on return without a message window.
        CKelPtr<CKelImage> image = LoadImage(url.c_str(), nullptr, 0, 0, 0, 20000);
        ASSERT_TRUE(image) << url;
        EXPECT_TRUE(image->IsLoaded()) << url;
    }
    // A refused URL returns null.
    EXPECT_FALSE(LoadImage("http://nul"));
}

// A file that arrives but cannot be read is retried, and given up only after
// ten attempts once ten seconds have passed since the image was made.
TEST_F(ImageTest, UnreadableRemoteFileIsGivenUp)
{
    const std::string url = ServerUrl("/notimage/broken");
    char local[1024];
    ASSERT_TRUE(FileCacheSystem::Instance()->LocalPathFor(url.c_str(), local, sizeof local));
    DeleteFileA(local);
    CKelPtr<CKelImage> image = LoadImage(url.c_str(), nullptr, 0, 0, 0, 0, FALSE, TRUE);
    ASSERT_TRUE(image);
    MessageSink sink;
    // The waiter's message shows the file has arrived, so the EnsureLoaded failures below come
    // from the unreadable file and not from a missing one.
    ASSERT_TRUE(FileCacheSystem::Instance()->AddWaiter(url.c_str(), nullptr, sink.Handle(), kImageReady, 0, 0));
    ASSERT_TRUE(sink.WaitFor(1));
    // Fifteen failures within the ten seconds still leave Error at 0.
    for (int i = 0; i < 15; ++i) EXPECT_FALSE(image->EnsureLoaded());
    EXPECT_EQ(image->Error(), 0u);
    g_now += CKelImage::kGiveUpAfterMs;
    EXPECT_FALSE(image->EnsureLoaded());
    EXPECT_EQ(image->Error(), CKelImage::kErrorLoad);
    const int attempts = image->LoadAttempts();
    EXPECT_FALSE(image->EnsureLoaded());
    // Once given up, EnsureLoaded stops making attempts.
    EXPECT_EQ(image->LoadAttempts(), attempts);
}
