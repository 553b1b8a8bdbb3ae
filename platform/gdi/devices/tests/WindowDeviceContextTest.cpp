// Device contexts of windows: during a paint over the window layer's painter,
// and outside it over the window's surface image.

#include "platform/gdi/tests/MemoryCanvas.h"

#include "platform/gdi/devices/PaintDeviceContext.h"
#include "platform/gdi/drawing/Graphics.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Drops alpha and gives a COLORREF, so image pixels compare directly with kBlack, kWhite and RGB
// values.
COLORREF PixelOf(const QImage& image, int x, int y)
{
    const QColor color = image.pixelColor(x, y);
    return RGB(static_cast<BYTE>(color.red()), static_cast<BYTE>(color.green()), static_cast<BYTE>(color.blue()));
}

// A new QImage has undefined contents, so the fill is needed before any test may expect untouched
// pixels to be white.
QImage WhiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TEST(PaintDeviceContext, DrawsThroughThePainterWithinItsClipping)
{
    QImage window = WhiteImage(20, 10);
    QPainter painter(&window);
    // Ten columns from 5 on, so x = 5 to 14 can be drawn.
    painter.setClipRect(QRect(5, 0, 10, 10)); // the region the paint covers
    HDC dc = CreatePaintDeviceContext(&painter);
    ASSERT_NE(dc, nullptr);
    const RECT all{0, 0, 20, 10};
    // The fill asks for the whole image, but columns 0 to 4 and 15 to 19 must stay white.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Columns 0 to 7 meet the painter's 5 to 14 in 5 to 7. The white line asked for from 0 to 20
    // may therefore show only there, leaving x = 8 black.
    IntersectClipRect(dc, 0, 0, 8, 10); // the handler's own clipping narrows the paint's
    MoveToEx(dc, 0, 5, nullptr);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    LineTo(dc, 20, 5);
    // The context borrows the painter, so it is released while the painter is still active; the
    // image is read once painting has ended.
    ASSERT_TRUE(ReleasePaintDeviceContext(dc));
    painter.end();
    EXPECT_EQ(PixelOf(window, 4, 2), kWhite);
    EXPECT_EQ(PixelOf(window, 5, 2), kBlack);
    EXPECT_EQ(PixelOf(window, 14, 2), kBlack);
    EXPECT_EQ(PixelOf(window, 15, 2), kWhite);
    EXPECT_EQ(PixelOf(window, 7, 5), kWhite);
    EXPECT_EQ(PixelOf(window, 8, 5), kBlack);
}

TEST(PaintDeviceContext, ReleaseGivesThePainterBackAsItCame)
{
    QImage window = WhiteImage(10, 10);
    QPainter painter(&window);
    painter.setPen(QPen(Qt::red));
    HDC dc = CreatePaintDeviceContext(&painter);
    IntersectClipRect(dc, 0, 0, 1, 1);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, 0, 0, 5, 5);
    ReleasePaintDeviceContext(dc);
    // The context changed pen and clipping on the same painter, and neither change may leak to the
    // code that lent it.
    EXPECT_EQ(painter.pen().color(), QColor(Qt::red));
    EXPECT_FALSE(painter.hasClipping());
    EXPECT_FALSE(ReleasePaintDeviceContext(dc)) << "already released";
    EXPECT_EQ(CreatePaintDeviceContext(nullptr), nullptr);
    painter.end();
    EXPECT_EQ(CreatePaintDeviceContext(&painter), nullptr) << "an inactive painter";
}

TEST(PaintDeviceContext, OffscreenBufferIsCopiedInOneBlit)
{
    // The chart's paint: draw into a compatible bitmap, then copy it to the window at once.
    QImage window = WhiteImage(30, 20);
    QPainter painter(&window);
    HDC dc = CreatePaintDeviceContext(&painter);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP buffer = CreateCompatibleBitmap(dc, 10, 10);
    HGDIOBJ old = SelectObject(memory, buffer);
    const RECT all{0, 0, 10, 10};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(memory, &all, blue);
    // Ten pixels from (12, 6) cover x = 12 to 21 and y = 6 to 15, so (21, 15) is the last blue
    // corner and (22, 15) stays white.
    BitBlt(dc, 12, 6, 10, 10, memory, 0, 0, SRCCOPY);
    // The old bitmap goes back first, so the buffer is no longer selected when it is deleted.
    SelectObject(memory, old);
    DeleteObject(buffer);
    DeleteObject(blue);
    DeleteDC(memory);
    ReleasePaintDeviceContext(dc);
    painter.end();
    EXPECT_EQ(PixelOf(window, 12, 6), RGB(0, 0, 255));
    EXPECT_EQ(PixelOf(window, 21, 15), RGB(0, 0, 255));
    EXPECT_EQ(PixelOf(window, 22, 15), kWhite);
}

TEST(WindowDeviceContext, DrawsIntoTheSurfaceAndCopiesFromIt)
{
    QImage surface = WhiteImage(20, 10);
    HDC dc = CreateWindowDeviceContext(&surface);
    ASSERT_NE(dc, nullptr);
    const RECT strip{0, 4, 20, 6};
    FillRect(dc, &strip, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Keep a copy of a strip of the window, as a drag does before drawing over it.
    MemoryCanvas saved(20, 2);
    // The source offset of 4 lines up with the black strip, rows 4 and 5, so all 20 x 2 = 40
    // copied pixels are black.
    ASSERT_TRUE(BitBlt(saved.Dc(), 0, 0, 20, 2, dc, 0, 4, SRCCOPY));
    ASSERT_TRUE(ReleaseWindowDeviceContext(dc));
    EXPECT_EQ(PixelOf(surface, 3, 4), kBlack);
    EXPECT_EQ(saved.Count(kBlack), 40);
    EXPECT_FALSE(ReleaseWindowDeviceContext(dc));
}

TEST(WindowDeviceContext, WithoutSurfaceDrawingSucceedsAndGoesNowhere)
{
    // A window with no surface still gets a real context, so callers can draw and query metrics
    // without a special case.
    HDC dc = CreateWindowDeviceContext(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(LineTo(dc, 5, 5));
    EXPECT_GT(GetDeviceCaps(dc, HORZRES), 0);
    EXPECT_FALSE(DeleteDC(dc)) << "a window's device context is released, not deleted";
    EXPECT_TRUE(ReleaseWindowDeviceContext(dc));
}

TEST(TranslucentGraphics, FillBlendsWithWhatIsDrawnAndLinesKeepBothEnds)
{
    MemoryCanvas canvas(10, 6);
    rux::gdi::Graphics graphics(canvas.Dc());
    // The colour is given as alpha, red, green, blue. The fill covers columns 0 to 3, so x = 4 is
    // the first untouched one.
    ASSERT_TRUE(graphics.FillRectangle({50, 100, 100, 100}, 0, 0, 4, 6));
    // 50/255 of (100, 100, 100) over white.
    const int expected = 255 - (255 - 100) * 50 / 255;
    // In whole numbers, 155 x 50 / 255 is 30, giving 225; the tolerance of 2 allows for other ways
    // of rounding the blend.
    EXPECT_NEAR(GetRValue(canvas.Pixel(2, 2)), expected, 2);
    EXPECT_EQ(canvas.Pixel(4, 2), kWhite);
    // Runs from (6, 1) to (6, 4) with both end pixels drawn, unlike GDI's LineTo, which leaves the
    // last one out.
    ASSERT_TRUE(graphics.DrawLine({255, 192, 192, 192}, 1, 6, 1, 6, 4));
    EXPECT_EQ(canvas.Pixel(6, 1), RGB(192, 192, 192));
    EXPECT_EQ(canvas.Pixel(6, 4), RGB(192, 192, 192));
    EXPECT_EQ(canvas.Pixel(6, 5), kWhite);
    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    EXPECT_FALSE(rux::gdi::Graphics(gone).FillRectangle({50, 0, 0, 0}, 0, 0, 1, 1));
}

TEST(TranslucentGraphics, RespectsTheClipping)
{
    MemoryCanvas canvas(10, 4);
    IntersectClipRect(canvas.Dc(), 0, 0, 5, 4);
    // An opaque black fill over all ten columns must stop at the context's clip edge, after column
    // 4.
    rux::gdi::Graphics(canvas.Dc()).FillRectangle({255, 0, 0, 0}, 0, 0, 10, 4);
    EXPECT_EQ(canvas.Row(1, kBlack), "#####.....");
}

} // namespace
