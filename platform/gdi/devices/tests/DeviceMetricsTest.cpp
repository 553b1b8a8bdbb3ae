// Device metrics: printed lengths in millimetres come out as the right pixel
// counts, and display device contexts report the screen.

#include "platform/gdi/tests/MemoryCanvas.h"

#include "platform/gdi/devices/GdiInterop.h"

#include <QFile>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// x_px = rnd(x_mm x HORZRES / HORZSIZE), as the chart's printing converts lengths.
int PixelsAcross(HDC dc, double millimetres)
{
    // The product is formed in double before the division, so nothing is lost until the added 0.5
    // and the truncating cast round to the nearest pixel. On A4 at 300 dpi, 10 mm gives 10 x 2480
    // / 210 + 0.5, about 118.6, which is cut to 118.
    return static_cast<int>(millimetres * GetDeviceCaps(dc, HORZRES) / GetDeviceCaps(dc, HORZSIZE) + 0.5);
}

int PixelsDown(HDC dc, double millimetres)
{
    return static_cast<int>(millimetres * GetDeviceCaps(dc, VERTRES) / GetDeviceCaps(dc, VERTSIZE) + 0.5);
}

class PdfPrinter : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so no test prints into a folder
    // that could not be made. The zero margins make the whole sheet printable, which is why the
    // first test expects the full 210 x 297 mm.
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(folder_.filePath(QStringLiteral("chart.pdf")));
        printer_.setResolution(300);
        printer_.setPageSize(QPageSize(QPageSize::A4));
        printer_.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    }

    // Declared before the printer, so it is destroyed after it and the PDF's folder outlives the
    // object writing there.
    QTemporaryDir folder_;
    QPrinter printer_{QPrinter::HighResolution};
};

TEST_F(PdfPrinter, MillimetresBecomeTheRightPixelCounts)
{
    HDC dc = CreatePrinterDeviceContext(&printer_);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 210);
    EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), 297);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
    // At 300 pixels per inch a millimetre is 11.81 pixels.
    struct Case {
        double millimetres;
        int pixels;
    };
    // The counts are millimetres x 300 / 25.4, rounded: 2.5 mm is 29.5 and becomes 30, 0.8 mm is
    // 9.4 and becomes 9. The tolerance of 1 below absorbs the device reporting its size in whole
    // millimetres and whole pixels.
    const Case cases[] = {{10, 118}, {100, 1181}, {2.5, 30}, {0.8, 9}, {190, 2244}};
    for (const Case& c : cases) {
        EXPECT_NEAR(PixelsAcross(dc, c.millimetres), c.pixels, 1) << c.millimetres << " mm across";
        EXPECT_NEAR(PixelsDown(dc, c.millimetres), c.pixels, 1) << c.millimetres << " mm down";
    }
    EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(PdfPrinter, MarginsShrinkThePrintableArea)
{
    printer_.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    HDC dc = CreatePrinterDeviceContext(&printer_);
    ASSERT_NE(dc, nullptr);
    // Both margins come off each dimension: 210 - 20 = 190 and 297 - 20 = 277. The width in pixels
    // follows as 190 x 300 / 25.4, about 2244.
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 190);
    EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), 277);
    EXPECT_NEAR(GetDeviceCaps(dc, HORZRES), 2244, 2);
    DeleteDC(dc);
}

TEST_F(PdfPrinter, PagesFollowTheirBracketsIntoTheDocument)
{
    HDC dc = CreatePrinterDeviceContext(&printer_);
    ASSERT_NE(dc, nullptr);
    for (int page = 0; page < 2; ++page) {
        EXPECT_EQ(StartPage(dc), 1);
        Rectangle(dc, 100, 100, 1000, 600);
        EXPECT_EQ(EndPage(dc), 1);
    }
    // The printer lives on in the fixture while the file is read, so deleting the device context
    // has to finish the document by itself.
    ASSERT_TRUE(DeleteDC(dc));
    QFile pdf(printer_.outputFileName());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The page tree of a PDF states its number of pages as /Count, so two StartPage and EndPage
    // pairs must give 2.
    EXPECT_TRUE(pdf.readAll().contains("/Count 2"));
}

TEST(DisplayMetrics, MemoryDeviceContextReportsTheScreen)
{
    MemoryCanvas canvas(10, 10);
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(canvas.Dc(), TECHNOLOGY), DT_RASDISPLAY);
    // The canvas is 10 x 10, yet the screen's size is expected: the metrics describe the device,
    // not the selected bitmap.
    EXPECT_EQ(GetDeviceCaps(canvas.Dc(), HORZRES), screen->geometry().width());
    EXPECT_EQ(GetDeviceCaps(canvas.Dc(), VERTRES), screen->geometry().height());
    const int dpi = GetDeviceCaps(canvas.Dc(), LOGPIXELSX);
    EXPECT_EQ(dpi, std::lround(screen->logicalDotsPerInchX()));
    // Millimetres follow from pixels and dpi: 1920 pixels at 96 dpi are 1920 x 25.4 / 96 = 508 mm.
    EXPECT_EQ(GetDeviceCaps(canvas.Dc(), HORZSIZE), std::lround(screen->geometry().width() * 25.4 / dpi));
    EXPECT_EQ(GetDeviceCaps(canvas.Dc(), BITSPIXEL), 32);
    // The mapping is the identity, so even a negative coordinate must come back unclamped.
    POINT points[2] = {{3, 4}, {-5, 6}};
    EXPECT_TRUE(LPtoDP(canvas.Dc(), points, 2));
    EXPECT_EQ(points[1].x, -5);
}

} // namespace
