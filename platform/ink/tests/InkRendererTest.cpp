// Drawing ink: thin strokes stamped on pixel pictures look as a round pen draws
// them, a single point shows as a dot, and strokes keep to the clipping and
// survive points far outside the picture.
#include "platform/ink/overlay/InkRenderer.h"

#include "platform/gdi/tests/MemoryCanvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace rux::ink;

// InkNear and Compare take their limits from these two sizes, not from the canvas they are given.
constexpr int kCanvasWidth = 240;
constexpr int kCanvasHeight = 160;

// Handwriting-like strokes in every direction: loops, zigzags, a spiral, short hooks.
std::vector<InkStroke> Handwriting(double inkWidth)
{
    std::vector<InkStroke> strokes;
    // Places 24 curls in six columns and four rows, 38 pixels apart. Every third is red, so an
    // error in colour shows as well as one in shape.
    for (int index = 0; index < 24; ++index) {
        InkStroke stroke{{}, index % 3 == 0 ? RGB(200, 0, 0) : RGB(0, 0, 0), inkWidth, {}};
        const double left = 10 + (index % 6) * 38;
        const double top = 12 + (index / 6) * 38;
        for (int point = 0; point < 30; ++point) {
            // The step between points grows from 0.25 to 0.94 radians over the strokes, which
            // turns smooth curls into angular zigzags. Adding the index gives each a different
            // starting direction.
            const double turn = point * (0.25 + index * 0.03) + index;
            // The radius ends at 18.5. The last centre is (214, 140), so the curls reach at most x
            // 232.5 and y 158.5 and stay on the canvas.
            const double radius = 4 + point * 0.5;
            // The points are pixels already. Just the width is in ink units.
            stroke.points.push_back(POINT{static_cast<LONG>(std::lround(left + 14 + radius * std::cos(turn))),
                                          static_cast<LONG>(std::lround(top + 14 + radius * std::sin(turn)))});
        }
        strokes.push_back(std::move(stroke));
    }
    // Two long strokes run along the edges of the picture in a third colour, with steep and
    // shallow segments.
    strokes.push_back(InkStroke{{{5, 150}, {60, 152}, {120, 140}, {230, 155}}, RGB(0, 0, 160), inkWidth, {}});
    strokes.push_back(InkStroke{{{235, 5}, {200, 40}, {201, 80}, {236, 150}}, RGB(0, 0, 160), inkWidth, {}});
    return strokes;
}

// The same strokes through a round pen, as every stroke was drawn before stamping.
void DrawWithRoundPens(HDC dc, const std::vector<InkStroke>& strokes)
{
    for (const InkStroke& stroke : strokes) {
        // The widths used here are whole multiples of 26.5, so the cast loses nothing: 79.5
        // becomes 3.
        HPEN pen = CreatePen(PS_SOLID, static_cast<int>(stroke.width / kInkUnitsPerPixel), stroke.color);
        HGDIOBJ old = SelectObject(dc, pen);
        Polyline(dc, stroke.points.data(), static_cast<int>(stroke.points.size()));
        // A pen still selected into a device context must not be deleted, so the old one goes back
        // first.
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}

// Tells whether any of the nine pixels round (x, y) carries ink of whatever colour. Positions off
// the canvas are skipped. The 20 by 20 canvas further down works too, because the test there reads
// just 9 to 11.
bool InkNear(const MemoryCanvas& canvas, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < kCanvasWidth && ny < kCanvasHeight && canvas.Pixel(nx, ny) != kWhite)
                return true;
        }
    return false;
}

// Pixel counts over a pair of pictures. The last one counts ink in either picture that has no ink
// of the other within one pixel.
struct Comparison {
    int penInk = 0;
    int stampedInk = 0;
    int differing = 0;
    int farFromTheOther = 0;
};

Comparison Compare(const MemoryCanvas& pen, const MemoryCanvas& stamped)
{
    Comparison result;
    for (int y = 0; y < kCanvasHeight; ++y)
        for (int x = 0; x < kCanvasWidth; ++x) {
            const COLORREF a = pen.Pixel(x, y);
            const COLORREF b = stamped.Pixel(x, y);
            result.penInk += a != kWhite ? 1 : 0;
            result.stampedInk += b != kWhite ? 1 : 0;
            // Compares colours, so strokes crossing in the wrong order count as well as shifted
            // edges.
            result.differing += a != b ? 1 : 0;
            // Tested both ways: pen ink the stamps missed, and stamped ink where the pen drew
            // nothing.
            if ((a != kWhite && !InkNear(stamped, x, y)) || (b != kWhite && !InkNear(pen, x, y)))
                ++result.farFromTheOther;
        }
    return result;
}

TEST(InkRenderer, StampedThinStrokesLookAsARoundPenDrawsThem)
{
    struct Case {
        double inkWidth;
        double mostDiffering; // of the pen's ink pixels, differing at the edges or in colour where strokes cross
    };
    // clang-format off
    const Case cases[] = {{53, 0.08}, {79.5, 0.22}, {106, 0.05}, {132.5, 0.0}};
    // clang-format on
    for (const Case& row : cases) {
        const std::vector<InkStroke> strokes = Handwriting(row.inkWidth);
        MemoryCanvas pen(kCanvasWidth, kCanvasHeight);
        DrawWithRoundPens(pen.Dc(), strokes);
        MemoryCanvas stamped(kCanvasWidth, kCanvasHeight);
        // An origin of zero and a scale of 1 leave the points where the pen drew them.
        DrawPixelStrokes(stamped.Dc(), strokes, POINT{0, 0}, 1.0);

        const Comparison seen = Compare(pen, stamped);
        // Makes sure the strokes were really drawn. Without ink the ratio below would divide by
        // zero and the other checks would pass on two blank pictures.
        ASSERT_GT(seen.penInk, 1000) << row.inkWidth;
        EXPECT_NEAR(static_cast<double>(seen.stampedInk) / seen.penInk, 1.0, 0.1) << "coverage at " << row.inkWidth;
        // With 1000 ink pixels the three-pixel pen may differ in 220 of them.
        EXPECT_LE(seen.differing, row.mostDiffering * seen.penInk) << "edges at " << row.inkWidth;
        EXPECT_EQ(seen.farFromTheOther, 0) << "every pixel within one of the other's ink at " << row.inkWidth;
    }
}

TEST(InkRenderer, ASinglePointShowsAsADotOfThePensWidth)
{
    for (const int pixels : {1, 2, 3, 4, 6}) {
        MemoryCanvas canvas(20, 20);
        DrawPixelStrokes(canvas.Dc(), {InkStroke{{{10, 10}}, kBlack, pixels * kInkUnitsPerPixel, {}}}, POINT{0, 0},
                         1.0);
        const int dot = canvas.Count(kBlack);
        // The bounds allow for a round or a square dot: three pixels must give 6 to 16. For one
        // pixel the integer division gives 0, and the InkNear check below is what demands a dot.
        EXPECT_GE(dot, pixels * pixels * 2 / 3) << pixels << " pixels";
        EXPECT_LE(dot, (pixels + 1) * (pixels + 1)) << pixels << " pixels";
        EXPECT_TRUE(InkNear(canvas, 10, 10)) << pixels << " pixels";
    }
}

TEST(InkRenderer, StrokesKeepToTheClippingAndToleratePointsFarOutside)
{
    MemoryCanvas canvas(100, 60);
    // The right and bottom edges are not part of the clipping: columns 20 to 79 and rows 10 to 49
    // may be drawn, which is what the loop at the end tests.
    IntersectClipRect(canvas.Dc(), 20, 10, 80, 50);
    // The upright stroke spans 4,000,000,000 pixels, more than a 32-bit difference can hold. Its
    // ends, and those of the diagonal, lie far outside, yet the part that crosses the canvas must
    // still appear.
    const std::vector<InkStroke> strokes{
        InkStroke{{{0, 30}, {99, 30}}, kBlack, 53, {}},
        InkStroke{{{50, -2000000000}, {50, 2000000000}}, kBlack, 53, {}},
        InkStroke{{{-1000000, -1000000}, {1000000, 1000000}}, kBlack, 106, {}},
    };
    DrawPixelStrokes(canvas.Dc(), strokes, POINT{0, 0}, 1.0);
    // One pixel for each stroke: the level one, the upright one and the diagonal.
    EXPECT_EQ(canvas.Pixel(30, 30), kBlack);
    EXPECT_EQ(canvas.Pixel(50, 15), kBlack);
    EXPECT_EQ(canvas.Pixel(40, 40), kBlack);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) {
            if (x < 20 || x >= 80 || y < 10 || y >= 50) {
                // ASSERT stops at the first stray pixel instead of reporting thousands.
                ASSERT_EQ(canvas.Pixel(x, y), kWhite) << x << "," << y;
            }
        }
}

} // namespace
