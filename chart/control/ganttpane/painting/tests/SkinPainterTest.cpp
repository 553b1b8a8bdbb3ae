/*
 * Checks the tint arithmetic and the placement of skin pictures by drawing small solid-colour
 * bitmaps onto a memory canvas and reading pixels back. Each part has its own colour, so a row of
 * pixels turns into a string of letters that is compared with one built from the expected split
 * positions. Skins own the bitmaps passed to SetParts, whereas the tint test deletes its own.
 */
#include "chart/control/ganttpane/painting/SkinPainter.h"
#include "chart/control/ganttpane/tests/TestPictures.h"
#include "platform/gdi/tests/MemoryCanvas.h"

#include <gtest/gtest.h>

#include <string>

namespace rux::control {

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// Each pixel of a row as 'L', 'C' or 'R' for the colours of the three parts, '.' for others.
std::string Parts(const MemoryCanvas& canvas, int y, int from, int to, COLORREF left, COLORREF centre, COLORREF right)
{
    std::string parts;
    for (int x = from; x < to; ++x) {
        const COLORREF pixel = canvas.Pixel(x, y);
        parts += pixel == left ? 'L' : pixel == centre ? 'C' : pixel == right ? 'R' : '.';
    }
    return parts;
}

// A reversed span counts as empty; without the clamp a negative length would turn into a huge
// size_t.
std::string Span(char part, LONG from, LONG to)
{
    return std::string(static_cast<std::size_t>(std::max(LONG{0}, to - from)), part);
}

} // namespace

TEST(TintImageTest, EveryChannelMovesHalfwayToTheColourTruncatingTowardZero)
{
    const struct {
        COLORREF pixel;
        COLORREF color;
        COLORREF tinted;
    } cases[] = {
        {RGB(255, 255, 255), RGB(0, 0, 0), RGB(127, 127, 127)},
        {RGB(0, 0, 0), RGB(255, 255, 255), RGB(128, 128, 128)}, // -255 / 2 is -127, not -128
        {RGB(0, 0, 0), RGB(1, 1, 1), RGB(1, 1, 1)},             // -1 / 2 is 0: stays at the colour
        {RGB(1, 1, 1), RGB(0, 0, 0), RGB(0, 0, 0)},
        {RGB(100, 100, 100), RGB(100, 100, 100), RGB(100, 100, 100)},
        {RGB(255, 0, 10), RGB(0, 255, 13), RGB(127, 128, 12)}, // channels apart
    };
    for (const auto& row : cases) {
        // The picture is 3 x 2, so pixel (2, 1) is the last one. Checking it along with (0, 0)
        // shows whether the tint covers the full width and both rows.
        HBITMAP picture = MakePicture(3, 2, row.pixel);
        HBITMAP tinted = SkinPainter::TintImage(picture, row.color);
        ASSERT_NE(tinted, nullptr);
        EXPECT_EQ(PicturePixel(tinted, 0, 0), row.tinted) << std::hex << row.pixel << " with " << row.color;
        EXPECT_EQ(PicturePixel(tinted, 2, 1), row.tinted);
        EXPECT_EQ(PicturePixel(picture, 2, 1), row.pixel) << "the picture itself stays as it is";
        DeleteObject(tinted);
        DeleteObject(picture);
    }
    EXPECT_EQ(SkinPainter::TintImage(nullptr, RGB(1, 2, 3)), nullptr);
}

TEST(SkinPainterTest, TaskBarEndsScaleByWholeMultiplesOfTheLeftPictureHeight)
{
    // The bar spans x 20..120, y 3..15 (12 pixels); tinting with black halves each colour.
    const RECT bar{20, 3, 120, 15};
    // Tinting with black gives 0 + 255 / 2 = 127 in the part's one lit channel, and the zero
    // channels stay 0.
    const COLORREF left = RGB(127, 0, 0), centre = RGB(0, 127, 0), right = RGB(0, 0, 127);
    // The expected splits follow from the bar's height of 12. Height 6 gives scale 2, so a = 20 +
    // 2 * 3 and b = 120 - 2 * 4. Height 16 gives scale 0, so both ends vanish. A width of 60 at
    // scale 1 would put a at 80, past the middle (20 + 120) / 2 = 70, so both splits become 70.
    const struct {
        const char* name;
        SIZE leftPicture;
        SIZE rightPicture;
        LONG a; // end of the left part
        LONG b; // start of the right part
    } cases[] = {
        {"pictures as high as the bar", {3, 12}, {4, 12}, 23, 116},
        {"pictures half as high: ends twice as wide", {3, 6}, {4, 6}, 26, 112},
        {"left picture taller than the bar: the centre alone", {3, 16}, {4, 12}, 20, 120},
        {"left end past the middle: ends meet there", {60, 12}, {4, 12}, 70, 70},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // A new skin for each case frees that case's pictures at the end of the iteration.
        ChartSkin skin;
        skin.SetParts({MakePicture(row.leftPicture.cx, row.leftPicture.cy, kRed), MakePicture(1, 12, kGreen),
                       MakePicture(row.rightPicture.cx, row.rightPicture.cy, kBlue), nullptr, nullptr, nullptr,
                       nullptr});
        MemoryCanvas canvas(200, 20);
        // The clip edge equals the canvas width, so clipping plays no part in these cases.
        SkinPainter(skin, canvas.Dc(), 200).DrawSkinnedBar(bar, RGB(0, 0, 0));
        const std::string expected =
            ".." + Span('L', 20, row.a) + Span('C', row.a, row.b) + Span('R', row.b, 120) + "..";
        // The first, a middle and the last row of the bar, since its bottom edge 15 is exclusive.
        for (int y : {3, 9, 14})
            EXPECT_EQ(Parts(canvas, y, 18, 122, left, centre, right), expected) << "row " << y;
        // Rows 2 and 15 lie just outside the bar and must stay white.
        EXPECT_EQ(canvas.Row(2, kWhite, 18, 122), std::string(104, '#'));
        EXPECT_EQ(canvas.Row(15, kWhite, 18, 122), std::string(104, '#'));
    }
}

TEST(SkinPainterTest, PartsAreCutOffAtTheClipEdge)
{
    ChartSkin skin;
    skin.SetParts({MakePicture(3, 12, kRed), MakePicture(1, 12, kGreen), MakePicture(4, 12, kBlue), nullptr, nullptr,
                   nullptr, nullptr});
    MemoryCanvas canvas(200, 20);
    // At scale 1 the left part is -50..-47 and the right part 146..150, both outside the limits -1
    // and 100. The centre -47..146 is clipped to -1..100, so columns 0 to 99 show it and columns
    // 100 and 101 stay white.
    SkinPainter(skin, canvas.Dc(), 100).DrawSkinnedBar({-50, 3, 150, 15}, RGB(0, 0, 0));
    // The left and right parts lie beyond the clip edges; the centre fills what is between.
    EXPECT_EQ(Parts(canvas, 9, 0, 102, RGB(127, 0, 0), RGB(0, 127, 0), RGB(0, 0, 127)), std::string(100, 'C') + "..");
}

TEST(SkinPainterTest, GroupEndsAreCopiedUnscaledAndOnlyTheCentreStretches)
{
    // Group pictures 4 high; the right one is 8 high, its lower half yellow: copied
    // unscaled into the 4-pixel bar, only its blue upper half shows.
    ChartSkin skin;
    // The yellow marks in the right picture sit in rows 4, 5 and 7. An unscaled copy into a bar 4
    // high takes only rows 0 to 3, so a yellow pixel there would mean the picture had been shrunk
    // to fit.
    skin.SetParts({nullptr, nullptr, nullptr, MakePicture(2, 4, kRed, {{0, 0, kYellow}}), MakePicture(1, 4, kGreen),
                   MakePicture(3, 8, kBlue, {{0, 4, kYellow}, {1, 5, kYellow}, {2, 7, kYellow}}), nullptr});
    MemoryCanvas canvas(100, 20);
    const SkinPainter painter(skin, canvas.Dc(), 100);
    // The height comes from the left picture alone; the right one is 8 high.
    EXPECT_EQ(painter.GroupBarHeight(), 4);
    painter.DrawSkinnedGroupBar({10, 5, 50, 9});
    EXPECT_EQ(canvas.Pixel(10, 5), kYellow) << "the left picture's top-left pixel lands at the bar's corner";
    // Scale 4 / 4 = 1 puts the splits at 10 + 2 = 12 and 50 - 3 = 47. Row 6 is read because the
    // yellow mark in row 5 would show as a dot.
    EXPECT_EQ(Parts(canvas, 6, 8, 52, kRed, kGreen, kBlue),
              ".." + Span('L', 10, 12) + Span('C', 12, 47) + Span('R', 47, 50) + "..");
    for (int y = 5; y < 9; ++y)
        EXPECT_EQ(canvas.Row(y, kBlue, 47, 50), "###") << "row " << y;
    EXPECT_EQ(canvas.Row(9, kWhite, 8, 52), std::string(44, '#'));
}

} // namespace rux::control
