// The printed picture of an ink: half the size of its box on screen grown by
// 4 pixels on every side, white, with the strokes in their colours.

#include "app/taskui/printnotes/InkPicture.h"

#include "platform/ink/overlay/InkRenderer.h"

#include <gtest/gtest.h>

#include <QColor>

namespace rux::printnotes {
namespace {

ink::InkStroke Stroke(std::vector<POINT> points, COLORREF color = 0)
{
    return ink::InkStroke{std::move(points), color, ink::kDefaultStrokeWidth, {}};
}

TEST(InkPictureTest, PictureIsHalfTheGrownBox)
{
    const struct {
        const char* what;
        std::vector<ink::InkStroke> strokes;
        QSize size;
    } cases[] = {
        {"no strokes", {}, {4, 4}},
        {"100 by 50 pixels", {Stroke({{0, 0}, {2650, 1325}})}, {54, 29}},
        {"the same far from the origin", {Stroke({{26500, 26500}, {29150, 27825}})}, {54, 29}},
        {"two strokes make one box", {Stroke({{0, 0}, {1325, 0}}), Stroke({{2650, 2650}})}, {54, 54}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const QImage picture = RenderInkPicture(test.strokes);
        EXPECT_EQ(picture.size(), test.size);
        EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::white));
    }
}

TEST(InkPictureTest, StrokesAreDrawnInTheirColourMovedIntoThePicture)
{
    // A red line across, 100 pixels long, far from the ink's origin: in the picture at y = (0 + 4) / 2,
    // with a pen 4 pixels wide on screen and 2 in the picture.
    ink::InkStroke line = Stroke({{26500, 26500}, {29150, 26500}}, RGB(255, 0, 0));
    line.width = 4 * ink::kInkUnitsPerPixel;
    const QImage picture = RenderInkPicture({line});
    ASSERT_EQ(picture.size(), QSize(54, 4));
    const QColor middle = picture.pixelColor(27, 2);
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.green(), 60);
    EXPECT_EQ(picture.pixelColor(27, 0), QColor(Qt::white));
}

// A stroke stored across 1,590,000 ink units prints no larger than the largest
// ink picture, its stroke still across it.
TEST(InkPictureTest, AHugeInkPrintsNoLargerThanTheLargestPicture)
{
    const QImage picture = RenderInkPicture({Stroke({{0, 0}, {1590000, 1590000}}, RGB(255, 0, 0))});
    EXPECT_LE(picture.width(), ink::kLargestInkPictureSide);
    EXPECT_LE(picture.height(), ink::kLargestInkPictureSide);
    EXPECT_GT(picture.width(), ink::kLargestInkPictureSide / 2);
    EXPECT_GT(picture.pixelColor(picture.width() / 2, picture.height() / 2).red(), 200);
    EXPECT_LT(picture.pixelColor(picture.width() / 2, picture.height() / 2).green(), 60);
}

} // namespace
} // namespace rux::printnotes
