/*
 * Tests the drawing helpers against small hand-painted DIBs: opaque, keyed and masked copies,
 * masks, copied and filled bitmaps, composing onto a colour, nine-grid frames, regions from a
 * colour key, frame widths and two-colour boxes. Each test paints a source Dib, deselects it so
 * the helper can select the bitmap into its own DC, draws into a target Dib and reads pixels back.
 * A source must be reselected before its own pixels are read again. Targets made without a colour
 * start white, which every kWhite check relies on.
 */
#include "action/KelGdiHandle.h"
#include "services/KelDraw.h"
#include "services/KelImage.h"
#include "tests/images/image_test_support.h"
#include "xml/XmlImageInfo.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kGreen = RGB(0, 200, 0);
constexpr COLORREF kRed = RGB(200, 0, 0);

// The 3 x 3 cells of a 6 x 6 source, 2 x 2 pixels each, row by row.
constexpr COLORREF kGrid[3][3] = {
    {RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0)},
    {RGB(0, 10, 0), RGB(0, 20, 0), RGB(0, 30, 0)},
    {RGB(0, 0, 10), RGB(0, 0, 20), RGB(0, 0, 30)},
};

// The grid source, deselected so that drawing calls can select it.
class GridSource : public Dib {
public:
    // Each 2 x 2 block takes one kGrid cell through y / 2 and x / 2; pixel 3,4, for example, gets
    // kGrid[2][1], RGB(0, 0, 20).
    GridSource() : Dib(6, 6)
    {
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) SetPixelColour(x, y, kGrid[y / 2][x / 2]);
        }
        // Deselecting last leaves the painted bitmap free for the drawing calls to select.
        Deselect();
    }
};

// [key, green, key] in one row.
void PaintKeyed(Dib& dib)
{
    dib.SetPixelColour(0, 0, kKey);
    dib.SetPixelColour(1, 0, kGreen);
    dib.SetPixelColour(2, 0, kKey);
}

} // namespace

TEST(Draw, OpaqueCopiesOrBlends)
{
    Dib source(4, 4, kRed);
    source.Deselect();
    const RECT part{1, 1, 3, 3};
    Dib target(6, 6);
    // The part {1,1,3,3} is 2 x 2 pixels, so drawn at 2,2 it covers target pixels 2 and 3 each
    // way, while 1,1 and 4,4 stay white.
    ASSERT_TRUE(DrawOpaque(target.Dc(), source.Bitmap(), 2, 2, &part, 255));
    EXPECT_EQ(target.Pixel(2, 2), kRed);
    EXPECT_EQ(target.Pixel(3, 3), kRed);
    EXPECT_EQ(target.Pixel(4, 4), kWhite);
    EXPECT_EQ(target.Pixel(1, 1), kWhite);

    Dib faint(4, 4);
    ASSERT_TRUE(DrawOpaque(faint.Dc(), source.Bitmap(), 0, 0, nullptr, 0));
    EXPECT_EQ(faint.Pixel(0, 0), kWhite);
    // Alpha 0 drew nothing, so faint is still white here; at 128 the red channel is (200 * 128 +
    // 255 * 127) / 255, about 227, and the others 255 * 127 / 255 = 127.
    ASSERT_TRUE(DrawOpaque(faint.Dc(), source.Bitmap(), 0, 0, nullptr, 128));
    EXPECT_TRUE(NearColour(faint.Pixel(3, 3), RGB(227, 127, 127), 2)) << std::hex << faint.Pixel(3, 3);
    // A null DC makes the draw fail rather than draw nothing.
    EXPECT_FALSE(DrawOpaque(nullptr, source.Bitmap(), 0, 0, nullptr, 255));
}

// The transparent copy with TransparentBlt and the one built from a mask give
// the same pixels, opaque and blended, and the mask path leaves the source alone.
TEST(Draw, TransparentAndMaskedLeaveTheKeyOut)
{
    using Operation = BOOL (*)(HDC, HBITMAP, int, int, const RECT*, COLORREF, BYTE);
    // Both functions share one signature, so each runs the same checks on a fresh source.
    for (Operation draw : {&DrawTransparent, &DrawMasked}) {
        Dib source(3, 1);
        PaintKeyed(source);
        source.Deselect();
        Dib opaque(3, 1);
        ASSERT_TRUE(draw(opaque.Dc(), source.Bitmap(), 0, 0, nullptr, kKey, 255));
        EXPECT_EQ(opaque.Pixel(0, 0), kWhite);
        EXPECT_EQ(opaque.Pixel(1, 0), kGreen);
        EXPECT_EQ(opaque.Pixel(2, 0), kWhite);

        Dib blended(3, 1, RGB(0, 0, 0));
        ASSERT_TRUE(draw(blended.Dc(), source.Bitmap(), 0, 0, nullptr, kKey, 128));
        EXPECT_EQ(blended.Pixel(0, 0), RGB(0, 0, 0));
        // Green 200 at alpha 128 over black gives 200 * 128 / 255, about 100.
        EXPECT_TRUE(NearColour(blended.Pixel(1, 0), RGB(0, 100, 0), 2)) << std::hex << blended.Pixel(1, 0);
        EXPECT_EQ(blended.Pixel(2, 0), RGB(0, 0, 0));

        // The key pixel must still be magenta after either draw, unlike the bitmap that CreateMask
        // is given.
        source.Reselect();
        EXPECT_EQ(source.Pixel(0, 0), kKey);
    }
}

TEST(Draw, MaskIsWhiteAtTheKeyAndTheKeyTurnsBlack)
{
    Dib colour(3, 1);
    PaintKeyed(colour);
    colour.Deselect();
    CKelGdiHandle<HBITMAP> mask(CreateMask(colour.Bitmap(), kKey));
    ASSERT_TRUE(mask);
    // Starting at 7,7,7 means a pixel the draw skipped could pass neither as white nor as black.
    Dib maskPixels(3, 1, RGB(7, 7, 7));
    ASSERT_TRUE(DrawOpaque(maskPixels.Dc(), mask.Get(), 0, 0, nullptr, 255));
    EXPECT_EQ(maskPixels.Pixel(0, 0), kWhite);
    EXPECT_EQ(maskPixels.Pixel(1, 0), RGB(0, 0, 0));
    EXPECT_EQ(maskPixels.Pixel(2, 0), kWhite);
    colour.Reselect();
    // CreateMask also changes the colour bitmap itself: key pixels turn black, others keep their
    // colour.
    EXPECT_EQ(colour.Pixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(colour.Pixel(1, 0), kGreen);
}

TEST(Draw, CopiesAndFilledBitmaps)
{
    GridSource source;
    const RECT centre{2, 2, 4, 4};
    // The centre rect is exactly cell [1][1], so the copy is a 2 x 2 bitmap of that colour.
    CKelGdiHandle<HBITMAP> copy(CopyBitmap(source.Bitmap(), &centre));
    ASSERT_TRUE(copy);
    Dib shown(2, 2);
    DrawOpaque(shown.Dc(), copy.Get(), 0, 0, nullptr, 255);
    EXPECT_EQ(shown.Pixel(1, 1), kGrid[1][1]);

    Dib dest(6, 6);
    dest.Deselect();
    // The area keeps its place in dest, covering pixels 2 and 3 each way; 1,1 and 4,4 stay white.
    ASSERT_TRUE(CopyBitmapArea(dest.Bitmap(), source.Bitmap(), centre));
    dest.Reselect();
    EXPECT_EQ(dest.Pixel(2, 2), kGrid[1][1]);
    EXPECT_EQ(dest.Pixel(1, 1), kWhite);
    EXPECT_EQ(dest.Pixel(4, 4), kWhite);

    const COLORREF fill = RGB(12, 34, 56);
    CKelGdiHandle<HBITMAP> filled(CreateFilledBitmap(nullptr, 3, 2, &fill));
    ASSERT_TRUE(filled);
    Dib filledPixels(3, 2);
    DrawOpaque(filledPixels.Dc(), filled.Get(), 0, 0, nullptr, 255);
    EXPECT_EQ(filledPixels.Pixel(2, 1), fill);
    // A zero width makes CreateFilledBitmap fail.
    EXPECT_FALSE(CreateFilledBitmap(nullptr, 0, 2, &fill));
}

TEST(Draw, ComposeOnColourShowsTheBackgroundThroughClearPixels)
{
    Gdiplus::Bitmap image(2, 1, PixelFormat32bppARGB);
    image.SetPixel(0, 0, Gdiplus::Color(0, 0, 0, 0));
    image.SetPixel(1, 0, Gdiplus::Color(255, 0, 200, 0));
    const COLORREF background = RGB(0, 0, 90);
    // The clear pixel takes the background, and the opaque pixel keeps its exact colour, which is
    // kGreen.
    CKelGdiHandle<HBITMAP> composed(ComposeOnColour(image, background, kKey));
    ASSERT_TRUE(composed);
    Dib shown(2, 1);
    DrawOpaque(shown.Dc(), composed.Get(), 0, 0, nullptr, 255);
    EXPECT_EQ(shown.Pixel(0, 0), background);
    EXPECT_EQ(shown.Pixel(1, 0), kGreen);
}

TEST(Draw, NineGridTilesEdgesAndPutsCornersLast)
{
    GridSource source;
    Dib target(12, 10);
    // The 11 x 9 rect leaves a centre 7 wide (x 2 to 8) and 5 high (y 2 to 6) between 2-pixel
    // borders, so the 2-pixel tiles end in one-pixel partial tiles at x 8 and y 6, where probe 8,6
    // lands.
    DrawNineGrid(target.Dc(), RECT{0, 0, 11, 9}, source.Bitmap());
    struct Probe {
        int x, y, row, column;
    } const probes[] = {
        {0, 0, 0, 0}, {10, 0, 0, 2}, {10, 8, 2, 2}, {0, 8, 2, 0},  // corners
        {5, 0, 0, 1}, {5, 8, 2, 1}, {0, 4, 1, 0}, {10, 4, 1, 2},   // edges
        {4, 4, 1, 1}, {8, 6, 1, 1},                                // centre, partial tiles
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(target.Pixel(p.x, p.y), kGrid[p.row][p.column]) << p.x << "," << p.y;
    }
    // Pixels just past the rect's right and bottom edges stay untouched.
    EXPECT_EQ(target.Pixel(11, 0), kWhite);
    EXPECT_EQ(target.Pixel(0, 9), kWhite);
}

// Smaller than one cell: the four corners still land, overlapping, and the
// one drawn last (bottom-left) wins where they meet.
TEST(Draw, NineGridSmallerThanOneCell)
{
    GridSource source;
    Dib target(5, 5);
    DrawNineGrid(target.Dc(), RECT{0, 0, 3, 3}, source.Bitmap());
    EXPECT_EQ(target.Pixel(0, 0), kGrid[0][0]);
    EXPECT_EQ(target.Pixel(2, 0), kGrid[0][2]);
    EXPECT_EQ(target.Pixel(2, 2), kGrid[2][2]);
    EXPECT_EQ(target.Pixel(0, 2), kGrid[2][0]);
    // Pixel 1,1 lies under all four 2 x 2 corners of a 3 x 3 rect.
    EXPECT_EQ(target.Pixel(1, 1), kGrid[2][0]);
    EXPECT_EQ(target.Pixel(3, 3), kWhite);

    Dib tiny(2, 2);
    tiny.Deselect();
    // A 2 x 2 source is smaller than three cells per side; nothing is checked after this call
    // beyond its returning.
    DrawNineGrid(target.Dc(), RECT{0, 0, 3, 3}, tiny.Bitmap());
}

// Nine cells laid out like the equal grid draw the same frame; with any other
// number of cells, or none, the image frame falls back to the equal grid.
TEST(Draw, NineCellFrameMatchesTheGrid)
{
    GridSource source;
    XmlImageInfo info;
    // Pairs are column, row: centre, top, bottom, left, right, then corners from top-left
    // clockwise; the byte match below depends on DrawNineCellFrame reading cells in this order.
    const int order[9][2] = {{1, 1}, {1, 0}, {1, 2}, {0, 1}, {2, 1}, {0, 0}, {2, 0}, {2, 2}, {0, 2}};
    for (const auto& cell : order) info.AddRect(cell[0] * 2, cell[1] * 2, 2, 2);
    const RECT rect{0, 0, 11, 9};

    Dib grid(11, 9);
    DrawNineGrid(grid.Dc(), rect, source.Bitmap());
    Dib cells(11, 9);
    ASSERT_TRUE(DrawNineCellFrame(cells.Dc(), rect, info.GetCells(), source.Bitmap()));
    EXPECT_EQ(cells.Bytes(), grid.Bytes());
    // Eight cells make DrawNineCellFrame fail instead of falling back.
    EXPECT_FALSE(DrawNineCellFrame(cells.Dc(), rect, std::vector<RECT>(8), source.Bitmap()));

    CKelPtr<CKelImage> image = LoadImageFromBitmap(source.Bitmap(), TRUE);
    ASSERT_TRUE(image);
    Dib framed(11, 9);
    DrawImageFrame(framed.Dc(), rect, info.GetCells(), *image);
    EXPECT_EQ(framed.Bytes(), grid.Bytes());
    XmlImageInfo eight;
    for (int i = 0; i < 8; ++i) eight.AddRect(0, 0, 1, 1);
    for (const std::span<const RECT> given : {std::span<const RECT>(eight.GetCells()), std::span<const RECT>()}) {
        Dib fallback(11, 9);
        DrawImageFrame(fallback.Dc(), rect, given, *image);
        EXPECT_EQ(fallback.Bytes(), grid.Bytes()) << (given.empty() ? "no cells" : "eight cells");
    }
}

TEST(Draw, RegionFromBitmapKeepsThePixelsOffTheKey)
{
    Dib magenta(8, 8, kKey);
    magenta.Deselect();
    // With every pixel on the key there is nothing to keep, and the result is null.
    EXPECT_EQ(RegionFromBitmap(magenta.Bitmap(), kKey), nullptr);

    // A checkerboard makes one rectangle per pixel: several batches of 2000.
    const int size = 100;
    Dib board(size, size, kKey);
    for (int y = 0; y < size; ++y) {
        for (int x = (y % 2); x < size; x += 2) board.SetPixelColour(x, y, kGreen);
    }
    // Rows otherwise hold single pixels; these two join pixels 0 to 2 of row 0 into one run of
    // three.
    board.SetPixelColour(1, 0, kGreen);
    board.SetPixelColour(2, 0, kGreen);
    board.Deselect();
    for (BOOL keepOthers : {TRUE, FALSE}) {
        CKelGdiHandle<HRGN> region(RegionFromBitmap(board.Bitmap(), kKey, keepOthers));
        ASSERT_TRUE(region);
        // The board is reselected only to read pixels and deselected again before the next
        // RegionFromBitmap call.
        board.Reselect();
        int wrong = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const bool inside = PtInRegion(region.Get(), x, y) != FALSE;
                // With keepOthers the region must hold exactly the non-key pixels; without it,
                // exactly the key pixels.
                if (inside != ((board.Pixel(x, y) != kKey) == (keepOthers != FALSE))) ++wrong;
            }
        }
        board.Deselect();
        EXPECT_EQ(wrong, 0) << "keepOthers " << keepOthers;
        // A point one past the right edge is never inside, whichever pixels are kept.
        EXPECT_FALSE(PtInRegion(region.Get(), size, 0));
    }
}

TEST(Draw, FrameWidthFromStyles)
{
    struct Case {
        DWORD style, exStyle;
        int width;
    } const cases[] = {
        {0, 0, 0},
        {WS_BORDER, 0, 1},
        {0, WS_EX_DLGMODALFRAME, 3},
        {0, WS_EX_CLIENTEDGE, 2},
        {0, WS_EX_STATICEDGE, 1},
        {WS_BORDER, WS_EX_CLIENTEDGE, 2},
        {0, WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE, 5},
        {0, WS_EX_DLGMODALFRAME | WS_EX_STATICEDGE, 3},
        {0, WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, 3},
    };
    // Edges add up (client 2 plus static 1 is 3, modal 3 plus client 2 is 5), but a static edge
    // adds nothing beside a modal frame, and WS_BORDER adds nothing beside a client edge.
    for (const Case& c : cases) EXPECT_EQ(FrameWidth(c.style, c.exStyle), c.width) << c.style << " " << c.exStyle;
}

TEST(Draw, BoxHasTopLeftAndBottomRightColours)
{
    Dib target(8, 7);
    const RECT rect{1, 1, 6, 5};
    DrawBox(target.Dc(), rect, kRed, kGreen);
    // The rect's right and bottom are exclusive, so the box uses x 1 to 5 and y 1 to 4; green
    // takes the right column and bottom row, including the top-right and bottom-left corner
    // pixels.
    const char* expected[] = {
        "........",
        ".RRRRG..",
        ".R...G..",
        ".R...G..",
        ".GGGGG..",
        "........",
        "........",
    };
    for (int y = 0; y < 7; ++y) {
        std::string row;
        for (int x = 0; x < 8; ++x) {
            const COLORREF p = target.Pixel(x, y);
            row += p == kRed ? 'R' : p == kGreen ? 'G' : p == kWhite ? '.' : '?';
        }
        EXPECT_EQ(row, expected[y]) << "row " << y;
    }
}
