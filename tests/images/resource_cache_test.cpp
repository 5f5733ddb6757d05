/*
 * Checks the keyed caches behind CKelFont, CKelBrush, CKelBitmap and CKelImage. The tests cover
 * key formats and how an unpinned entry leaves its cache with its last user while a pinned one
 * stays until Clear. They also check that clearing or tearing down the module environment while
 * objects are still held leaves those objects usable, and that everything works again after a
 * restart. A global environment brings the module up once for the whole run.
 */
#include "action/KelBitmap.h"
#include "action/KelBrush.h"
#include "action/KelFont.h"
#include "module/ModuleEnvironment.h"
#include "services/FileCacheSystem.h"
#include "services/KelImage.h"
#include "tests/images/image_test_support.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// A namespace-scope initialiser runs before main, so gtest owns the environment and sets it up
// before the first test.
const auto* const g_environment = testing::AddGlobalTestEnvironment(new ModuleEnvironmentScope);

} // namespace

TEST(ResourceCache, KeysFollowTheirFormats)
{
    // Fields are joined in decimal with no separators, and a null or empty face name adds nothing.
    EXPECT_EQ(CKelFont::Key(12, 400, 0, 1, 0, 3, "Tahoma"), "font_124000103Tahoma");
    EXPECT_EQ(CKelFont::Key(-11, 700, 1, 0, 1, 0, nullptr), "font_-117001010");
    EXPECT_EQ(CKelFont::Key(INT_MIN, INT_MAX, 255, 255, 255, 255, ""), "font_-21474836482147483647255255255255");
    EXPECT_EQ(CKelBrush::Key(RGB(255, 0, 0)), "brush_255");
    EXPECT_EQ(CKelBitmap::Key("a.png"), "gdiplus_bitmap_a.png");
}

TEST(ResourceCache, UnpinnedBrushLivesWithItsUsers)
{
    const std::string key = CKelBrush::Key(255);
    CKelPtr<CKelBrush> first = CKelBrush::Get(255, false);
    CKelPtr<CKelBrush> second = CKelBrush::Get(255, false);
    ASSERT_TRUE(first && first->Handle());
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(first.UseCount(), 2);
    EXPECT_TRUE(CKelBrush::Cache().Contains(key));
    first.Release();
    EXPECT_TRUE(CKelBrush::Cache().Contains(key));
    second.Release();
    // Releasing the last user of an unpinned brush removes its entry.
    EXPECT_FALSE(CKelBrush::Cache().Contains(key));
    bool created = false;
    // A bare cache Get makes an empty object with no handle until Create is called.
    CKelPtr<CKelBrush> third = CKelBrush::Cache().Get(key, false, &created);
    EXPECT_TRUE(created);
    EXPECT_EQ(third->Handle(), nullptr);
    EXPECT_NE(third->Create(255), nullptr);
}

TEST(ResourceCache, PinnedFontOutlivesItsUsersUntilCleared)
{
    CKelPtr<CKelFont> font = CKelFont::Get(-12, 400, 0, 0, 0, 0, "Tahoma", true);
    ASSERT_TRUE(font && font->Handle());
    const HFONT handle = font->Handle();
    const std::string key = font->CacheKey();
    font.Release();
    ASSERT_TRUE(CKelFont::Cache().Contains(key));
    CKelPtr<CKelFont> again = CKelFont::Get(-12, 400, 0, 0, 0, 0, "Tahoma", false);
    // The pinned font still comes back, with the same HFONT, even for an unpinned request.
    EXPECT_EQ(again->Handle(), handle);
    again.Release();
    CKelFont::Cache().Clear();
    EXPECT_FALSE(CKelFont::Cache().Contains(key));
}

// Objects still held when their cache is cleared die later without touching
// the emptied map; the cache keeps working afterwards.
TEST(ResourceCache, ClearingWhileObjectsAreHeld)
{
    CKelPtr<CKelBrush> unpinned = CKelBrush::Get(RGB(1, 2, 3), false);
    CKelPtr<CKelBrush> pinned = CKelBrush::Get(RGB(4, 5, 6), true);
    CKelBrush::Cache().Clear();
    EXPECT_EQ(CKelBrush::Cache().Size(), 0u);
    ASSERT_NE(unpinned->Handle(), nullptr);
    EXPECT_EQ(unpinned.UseCount(), 1);
    EXPECT_EQ(pinned.UseCount(), 1);

    CKelPtr<CKelBrush> fresh = CKelBrush::Get(RGB(1, 2, 3), false);
    // After Clear, a new request builds a new object even though the old one is still held.
    EXPECT_NE(fresh.Get(), unpinned.Get());
    unpinned.Release();
    pinned.Release();
    // Releasing the objects that predate Clear leaves the new entry under the same key in place.
    EXPECT_TRUE(CKelBrush::Cache().Contains(CKelBrush::Key(RGB(1, 2, 3))));
    fresh.Release();
    EXPECT_EQ(CKelBrush::Cache().Size(), 0u);
}

TEST(ResourceCache, BitmapTakesOneHandle)
{
    CKelPtr<CKelBitmap> bitmap = CKelBitmap::Cache().Get(CKelBitmap::Key("x"), false);
    const HBITMAP first = CreateBitmap(2, 2, 1, 32, nullptr);
    EXPECT_EQ(bitmap->Attach(first), first);
    // Attach keeps the first handle and returns it when given another.
    EXPECT_EQ(bitmap->Attach(CreateBitmap(2, 2, 1, 32, nullptr)), first);
}

// Tearing the environment down while objects are held, then bringing it up again.
TEST(ModuleEnvironment, TeardownWithHeldObjectsAndRestart)
{
    const std::string path = WriteBmp("env.bmp", 2, 2, [](int, int) { return RGB(9, 9, 9); });
    CKelPtr<CKelImage> image = LoadImage(path.c_str(), nullptr, 0, 0, 0, 0, FALSE, TRUE);
    ASSERT_TRUE(image);
    image.Release();
    CKelPtr<CKelFont> font = CKelFont::Get(-10, 400, 0, 0, 0, 0, "Tahoma", true);
    CKelPtr<CKelBrush> brush = CKelBrush::Get(RGB(7, 7, 7), false);
    ASSERT_TRUE(ModuleEnvironment::IsGdiplusRunning());

    // Release empties the caches, stops GDI+ and drops FileCacheSystem while the font and brush
    // are still held.
    ModuleEnvironment::Release();
    EXPECT_FALSE(ModuleEnvironment::IsGdiplusRunning());
    EXPECT_EQ(CKelImage::Cache().Size(), 0u);
    EXPECT_EQ(CKelFont::Cache().Size(), 0u);
    EXPECT_EQ(FileCacheSystem::Peek(), nullptr);
    font.Release();
    brush.Release();

    EXPECT_TRUE(ModuleEnvironment::Instance()->Init(nullptr));
    EXPECT_TRUE(ModuleEnvironment::IsGdiplusRunning());
    EXPECT_NE(FileCacheSystem::Peek(), nullptr);
    // After Init the cache loads the same file again.
    EXPECT_TRUE(LoadImage(path.c_str()));
}
