// The chart library's own pictures have the sizes and cell layouts their users
// rely on, and each mask matches its picture.

#include "platform/base/ModuleInstance.h"
#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/ArtResources.h"
#include "platform/gdi/pictures/CursorArt.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Loads the chart module's pictures and cursors by number and checks their sizes, masks and chosen
// pixels. Load copies a bitmap's pixels into an independent image and frees the handle at once, so
// the tests compare plain images and a null image stands for a missing picture. The sizes expected
// of each number are listed in a table of this type. The mask test walks picture and mask
// together, cell by cell, so both must have the same layout.
struct Picture {
    int id;
    int width;
    int height;
};

QImage Load(int id)
{
    HBITMAP bitmap = rux::gdi::LoadBitmapResource("chart", id);
    if (bitmap == nullptr)
        return {};
    // The copy must be deep and come first, because the pixels belong to the bitmap that the next
    // line deletes.
    QImage copy = rux::gdi::BitmapPixels(bitmap)->copy();
    DeleteObject(bitmap);
    return copy;
}

bool IsWhite(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y) == QColor(255, 255, 255);
}

TEST(ChartArt, PicturesHaveTheirSizes)
{
    const Picture pictures[] = {
        {511, 15 * 16, 16}, // tree images: 15 cells of 16 x 16
        {512, 15 * 16, 16}, // their mask
        {513, 2 * 16, 16},  // page tab images: tasks, resources
        {514, 2 * 16, 16},  // their mask
        {4010, 11, 11},     // collapsed glyph
        {224, 11, 11},      // expanded glyph
        {102, 16, 16},      // toolbox picture
    };
    for (const Picture& picture : pictures) {
        const QImage image = Load(picture.id);
        // Stops the test at a missing picture, with its number in the message.
        ASSERT_FALSE(image.isNull()) << picture.id;
        EXPECT_EQ(image.width(), picture.width) << picture.id;
        EXPECT_EQ(image.height(), picture.height) << picture.id;
    }
    // An unknown number and an unknown module are both answered with null.
    EXPECT_EQ(rux::gdi::LoadBitmapResource("chart", 9999), nullptr);
    EXPECT_EQ(rux::gdi::LoadBitmapResource("nomodule", 511), nullptr);
}

TEST(ChartArt, LoadedThroughTheModuleInstance)
{
    HBITMAP bitmap = LoadBitmapW(ModuleInstance("chart"), MAKEINTRESOURCEW(224));
    ASSERT_NE(bitmap, nullptr);
    BITMAP description{};
    GetObjectW(bitmap, sizeof(description), &description);
    EXPECT_EQ(description.bmWidth, 11);
    DeleteObject(bitmap);
    // The same number loaded above, so only the null instance can be the cause of the null result.
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(224)), nullptr);
    EXPECT_EQ(LoadBitmapW(ModuleInstance("chart"), L"TREE"), nullptr);
}

TEST(ChartArt, MasksAreBlackAndWhiteAndShowEveryCellButTheBlankOne)
{
    const std::pair<int, int> pictureAndMask[] = {{511, 512}, {513, 514}};
    for (const auto& [pictureId, maskId] : pictureAndMask) {
        const QImage picture = Load(pictureId);
        const QImage mask = Load(maskId);
        // Checked first because the loops read the mask at coordinates taken from the picture's
        // width.
        ASSERT_EQ(picture.size(), mask.size());
        // A strip 240 pixels wide has 15 cells; cell 2 covers columns 32 to 47.
        for (int cell = 0; cell < picture.width() / 16; ++cell) {
            int shown = 0;
            for (int y = 0; y < 16; ++y) {
                for (int x = cell * 16; x < cell * 16 + 16; ++x) {
                    const QColor bit = mask.pixelColor(x, y);
                    ASSERT_TRUE(bit == QColor(0, 0, 0) || bit == QColor(255, 255, 255)) << maskId;
                    // Black mask pixels are those where the picture shows; they are counted for
                    // each cell.
                    shown += bit == QColor(0, 0, 0) ? 1 : 0;
                    // Where the mask lets the background through, the picture is white too,
                    // so blits without the mask (printing) show no stray colour.
                    if (bit == QColor(255, 255, 255)) {
                        ASSERT_TRUE(IsWhite(picture, x, y)) << pictureId << " at " << x << "," << y;
                    }
                }
            }
            const bool blank = pictureId == 511 && cell == 0;
            // One comparison checks both directions: the first tree cell must have no black mask
            // pixel, and every other cell must have at least one.
            EXPECT_EQ(shown == 0, blank) << pictureId << " cell " << cell;
        }
    }
}

TEST(ChartArt, GlyphsDifferOnlyByTheirPlus)
{
    const QImage collapsed = Load(4010);
    const QImage expanded = Load(224);
    EXPECT_NE(collapsed, expanded);
    // (5, 5) is the centre of an 11 x 11 glyph, where the two strokes would cross; (5, 3) lies on
    // the upright alone.
    EXPECT_EQ(collapsed.pixelColor(5, 5), expanded.pixelColor(5, 5)) << "both have the bar across";
    EXPECT_NE(collapsed.pixelColor(5, 3), expanded.pixelColor(5, 3)) << "only the collapsed one has the upright";
}

TEST(ChartArt, CursorsAreThirtyTwoSquareWithTheHotSpotInTheMiddle)
{
    for (int id : {611, 612, 614}) {
        const std::optional<rux::gdi::CursorArt> cursor = rux::gdi::LoadCursorArt("chart", id);
        ASSERT_TRUE(cursor) << id;
        EXPECT_EQ(cursor->image.size(), QSize(32, 32)) << id;
        EXPECT_EQ(cursor->hotSpot, QPoint(16, 16)) << id;
        EXPECT_EQ(cursor->image.pixelColor(0, 0).alpha(), 0) << id << " is clear around its shape";
        EXPECT_EQ(cursor->image.pixelColor(16, 16).alpha(), 255) << id << " is solid at its hot spot";
    }
    // A number next to the valid ones, so a lookup that took the nearest cursor would fail here.
    EXPECT_FALSE(rux::gdi::LoadCursorArt("chart", 613));
}

} // namespace
