// Shapes land on the pixels GDI draws: lines without their last point,
// rectangles whose outline runs from left/top to right - 1/bottom - 1.

#include "platform/gdi/tests/MemoryCanvas.h"

#include <gtest/gtest.h>

namespace {

// One horizontal line and the row it should leave, with '#' for a black pixel.
struct LineCase {
    const char* name;
    POINT from;
    POINT to;
    int row;
    const char* expected; // columns 0..11 of the row
};

TEST(Shapes, LinesLeaveTheirLastPointOut)
{
    // The point left out is the one the line ends on, so direction matters: 1 to 6 paints columns
    // 1 to 5, while 6 to 1 paints 6 down to 2. A line without length paints nothing.
    const LineCase cases[] = {
        {"rightwards", {1, 2}, {6, 2}, 2, ".#####......"},
        {"leftwards", {6, 2}, {1, 2}, 2, "..#####....."},
        {"one pixel", {3, 2}, {4, 2}, 2, "...#........"},
        {"no length", {3, 2}, {3, 2}, 2, "............"},
    };
    for (const LineCase& line : cases) {
        // A new canvas for each case keeps earlier lines out of the row compared.
        MemoryCanvas canvas(12, 6);
        MoveToEx(canvas.Dc(), line.from.x, line.from.y, nullptr);
        LineTo(canvas.Dc(), line.to.x, line.to.y);
        EXPECT_EQ(canvas.Row(line.row, kBlack), line.expected) << line.name;
    }
}

TEST(Shapes, LineToMovesThePositionForTheNextSegment)
{
    MemoryCanvas canvas(12, 8);
    MoveToEx(canvas.Dc(), 2, 1, nullptr);
    LineTo(canvas.Dc(), 6, 1);
    LineTo(canvas.Dc(), 6, 5);
    POINT position{};
    // MoveToEx hands back the position it replaces, which is how the end of the last LineTo is
    // read.
    MoveToEx(canvas.Dc(), 0, 0, &position);
    EXPECT_EQ(position.x, 6);
    EXPECT_EQ(position.y, 5);
    // The first segment paints columns 2 to 5 only; column 6 is the starting pixel of the second
    // segment. This is how connected lines close their corners without a gap.
    EXPECT_EQ(canvas.Row(1, kBlack), "..#####.....");
    EXPECT_EQ(canvas.Pixel(6, 4), kBlack);
    EXPECT_EQ(canvas.Pixel(6, 5), kWhite);
}

TEST(Shapes, PolylineDrawsEverySegmentButTheFinalPoint)
{
    MemoryCanvas canvas(12, 8);
    const POINT points[] = {{1, 1}, {8, 1}, {8, 5}};
    ASSERT_TRUE(Polyline(canvas.Dc(), points, 3));
    // Columns 1 to 7 come from the first segment and column 8 from the start of the second, so
    // only the end of the whole polyline, (8, 5), stays white.
    EXPECT_EQ(canvas.Row(1, kBlack), ".########...");
    EXPECT_EQ(canvas.Pixel(8, 4), kBlack);
    EXPECT_EQ(canvas.Pixel(8, 5), kWhite);
    // A single point makes no segment, and the call fails instead of drawing nothing.
    EXPECT_FALSE(Polyline(canvas.Dc(), points, 1));
}

// The group bracket of the chart: feet of 6 - k pixels tapering downward.
TEST(Shapes, TaperedFeetHaveTheirExactWidths)
{
    MemoryCanvas canvas(30, 10);
    const int left = 2;
    const int right = 25;
    for (int k = 0; k <= 5; ++k) {
        MoveToEx(canvas.Dc(), left, 2 + k, nullptr);
        LineTo(canvas.Dc(), left + 6 - k, 2 + k);
        MoveToEx(canvas.Dc(), right, 2 + k, nullptr);
        // The right foot runs leftwards from column 25 and stops before 19 + k, so it has the same
        // 6 - k pixels as the left one.
        LineTo(canvas.Dc(), right - 6 + k, 2 + k);
    }
    for (int k = 0; k <= 5; ++k) {
        const std::string row = canvas.Row(2 + k, kBlack);
        // For k = 2 the left foot covers columns 2 to 5 and column 6 must be blank.
        EXPECT_EQ(row.substr(left, 6 - k), std::string(6 - k, '#')) << "row " << k;
        EXPECT_EQ(row[left + 6 - k], '.') << "row " << k;
        // For k = 2 the right foot covers columns 22 to 25, so its outer end stays on column 25 in
        // each row.
        EXPECT_EQ(row.substr(right - 5 + k, 6 - k), std::string(6 - k, '#')) << "row " << k;
    }
}

TEST(Shapes, RectangleOutlinesWithThePenAndFillsWithTheBrush)
{
    MemoryCanvas canvas(12, 10);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ oldBrush = SelectObject(canvas.Dc(), red);
    // The edges 8 and 6 are exclusive: the outline runs over columns 2 to 7 and rows 1 to 5, and
    // the brush fills columns 3 to 6 between them.
    Rectangle(canvas.Dc(), 2, 1, 8, 6);
    EXPECT_EQ(canvas.Row(1, kBlack), "..######....");
    EXPECT_EQ(canvas.Row(5, kBlack), "..######....");
    EXPECT_EQ(canvas.Row(3, kBlack), "..#....#....");
    EXPECT_EQ(canvas.Row(3, RGB(255, 0, 0)), "...####.....");
    EXPECT_EQ(canvas.Row(6, kWhite), "############");
    // The old brush is selected again first, so that the red one is out of use when it is deleted.
    SelectObject(canvas.Dc(), oldBrush);
    DeleteObject(red);
}

TEST(Shapes, RectangleWithoutPenFillsOnePixelLess)
{
    MemoryCanvas canvas(12, 10);
    SelectObject(canvas.Dc(), GetStockObject(NULL_PEN));
    SelectObject(canvas.Dc(), GetStockObject(BLACK_BRUSH));
    Rectangle(canvas.Dc(), 2, 1, 8, 6);
    // With a pen the figure would reach column 7 and row 5; without one it ends at column 6 and
    // row 4.
    EXPECT_EQ(canvas.Row(1, kBlack), "..#####.....");
    EXPECT_EQ(canvas.Row(4, kBlack), "..#####.....");
    EXPECT_EQ(canvas.Row(5, kBlack), "............");
}

TEST(Shapes, HollowBrushLeavesTheInsideAlone)
{
    MemoryCanvas canvas(12, 10);
    // A blue ground tells an inside left alone from one filled with white.
    canvas.Fill(RGB(0, 0, 255));
    SelectObject(canvas.Dc(), GetStockObject(NULL_BRUSH));
    Rectangle(canvas.Dc(), 2, 1, 8, 6);
    EXPECT_EQ(canvas.Pixel(4, 3), RGB(0, 0, 255));
    EXPECT_EQ(canvas.Pixel(2, 3), kBlack);
}

TEST(Shapes, FillRectCoversTheRectangleWithoutItsRightAndBottomEdges)
{
    MemoryCanvas canvas(10, 6);
    HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
    const RECT rect{2, 1, 6, 4};
    EXPECT_TRUE(FillRect(canvas.Dc(), &rect, green));
    // Columns 2 to 5 and rows 1 to 3 are filled; column 6 and row 4 lie on the excluded edges.
    EXPECT_EQ(canvas.Count(RGB(0, 128, 0)), 4 * 3);
    EXPECT_EQ(canvas.Row(1, RGB(0, 128, 0)), "..####....");
    EXPECT_EQ(canvas.Row(4, RGB(0, 128, 0)), "..........");
    DeleteObject(green);
    EXPECT_FALSE(FillRect(canvas.Dc(), &rect, green)) << "a deleted brush";
}

TEST(Shapes, SystemColourIndexPlusOneServesAsBrush)
{
    MemoryCanvas canvas(4, 4);
    canvas.Fill(kBlack);
    const RECT rect{0, 0, 4, 4};
    // Windows accepts a colour index in place of a brush handle; the added one keeps index 0 from
    // looking like a null handle.
    FillRect(canvas.Dc(), &rect, HandleFromNumber<HBRUSH>(COLOR_WINDOW + 1));
    EXPECT_EQ(canvas.Pixel(2, 2), GetSysColor(COLOR_WINDOW));
}

TEST(Shapes, FrameRectDrawsOnePixelInside)
{
    MemoryCanvas canvas(10, 8);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    const RECT rect{1, 1, 7, 6};
    FrameRect(canvas.Dc(), &rect, blue);
    // The frame lies within the rectangle, on columns 1 to 6 and rows 1 to 5, and leaves the
    // middle open.
    EXPECT_EQ(canvas.Row(1, RGB(0, 0, 255)), ".######...");
    EXPECT_EQ(canvas.Row(3, RGB(0, 0, 255)), ".#....#...");
    EXPECT_EQ(canvas.Row(5, RGB(0, 0, 255)), ".######...");
    EXPECT_EQ(canvas.Row(6, RGB(0, 0, 255)), "..........");
    DeleteObject(blue);
}

TEST(Shapes, DottedPenLeavesGapsAlongTheLine)
{
    MemoryCanvas canvas(40, 4);
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 255));
    SelectObject(canvas.Dc(), dotted);
    MoveToEx(canvas.Dc(), 0, 1, nullptr);
    LineTo(canvas.Dc(), 40, 1);
    const std::string row = canvas.Row(1, RGB(0, 0, 255));
    // The exact dash pattern is left open: the row only needs both painted and blank pixels, with
    // more than 10 of its 40 painted.
    EXPECT_NE(row.find('#'), std::string::npos);
    EXPECT_NE(row.find('.'), std::string::npos);
    EXPECT_GT(canvas.Count(RGB(0, 0, 255)), 10);
    // A stock pen takes the place of the dotted one before that is deleted; stock objects need no
    // deletion.
    SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
    DeleteObject(dotted);
}

TEST(Shapes, EllipseFillsItsMiddleAndLeavesTheCornersAlone)
{
    MemoryCanvas canvas(20, 20);
    SelectObject(canvas.Dc(), GetStockObject(BLACK_BRUSH));
    // The figure spans pixels 2 to 17 both ways, which puts its centre at 9.5 and its radius near
    // 7.5.
    Ellipse(canvas.Dc(), 2, 2, 18, 18);
    EXPECT_EQ(canvas.Pixel(10, 10), kBlack);
    EXPECT_EQ(canvas.Pixel(2, 10), kBlack);
    // This pixel is inside the bounding box but about 9.2 from the centre, so it lies outside the
    // curve.
    EXPECT_EQ(canvas.Pixel(3, 3), kWhite);
    EXPECT_EQ(canvas.Pixel(17, 17), kWhite);
    // Column 18 is the excluded right edge.
    EXPECT_EQ(canvas.Pixel(18, 10), kWhite);
}

TEST(Shapes, PushButtonFrameIsLightAboveAndDarkBelow)
{
    MemoryCanvas canvas(20, 12);
    RECT rect{0, 0, 20, 12};
    ASSERT_TRUE(DrawFrameControl(canvas.Dc(), &rect, DFC_BUTTON, DFCS_BUTTONPUSH));
    // Row 0 is the top edge of the frame and row 11 the bottom one, while (10, 6) lies on the
    // button's face.
    EXPECT_EQ(canvas.Pixel(5, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(canvas.Pixel(5, 11), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(canvas.Pixel(10, 6), GetSysColor(COLOR_BTNFACE));
    // State 0 does not ask for a push button, and the call refuses it.
    EXPECT_FALSE(DrawFrameControl(canvas.Dc(), &rect, DFC_BUTTON, 0));
}

} // namespace
