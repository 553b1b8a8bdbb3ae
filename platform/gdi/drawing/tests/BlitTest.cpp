// Blits between device contexts, DIB section pixels and clipping, checked by pixels.

#include "platform/gdi/tests/MemoryCanvas.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The right and bottom of the rectangle are exclusive, so {2, 2, 5, 4} covers 3 x 2 pixels. The
// brush lives only for this call.
void FillArea(HDC dc, RECT rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

HBITMAP CreateDib(int width, int height, void** bits)
{
    BITMAPINFO info{};
    info.bmiHeader.biWidth = width;
    // A negative height asks for a top-down bitmap: row 0 comes first in memory, which the byte
    // offsets in the tests below rely on.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biBitCount = 32;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

TEST(Blits, CopyPutsTheSourceBlockAtTheTarget)
{
    MemoryCanvas source(8, 8);
    MemoryCanvas target(10, 10);
    FillArea(source.Dc(), {2, 2, 5, 4}, RGB(255, 0, 0));
    // The block read is exactly the red one, so its 3 x 2 pixels land on columns 6 to 8 of rows 1
    // and 2. The total count of 6 shows that nothing else was touched.
    ASSERT_TRUE(BitBlt(target.Dc(), 6, 1, 3, 2, source.Dc(), 2, 2, SRCCOPY));
    EXPECT_EQ(target.Count(RGB(255, 0, 0)), 6);
    EXPECT_EQ(target.Row(1, RGB(255, 0, 0)), "......###.");
    EXPECT_EQ(target.Row(2, RGB(255, 0, 0)), "......###.");
}

TEST(Blits, AndCombinesSourceAndTargetPerChannel)
{
    MemoryCanvas source(4, 4);
    MemoryCanvas target(4, 4);
    source.Fill(RGB(0xF0, 0x0F, 0xFF));
    target.Fill(RGB(0x3C, 0xFF, 0x00));
    ASSERT_TRUE(BitBlt(target.Dc(), 0, 0, 2, 2, source.Dc(), 0, 0, SRCAND));
    // Channel by channel: 0xF0 & 0x3C is 0x30, 0x0F & 0xFF is 0x0F, and 0xFF & 0x00 is 0x00.
    EXPECT_EQ(target.Pixel(1, 1), RGB(0x30, 0x0F, 0x00));
    // The blit covers only 2 x 2 pixels, so this one keeps the target's colour.
    EXPECT_EQ(target.Pixel(3, 3), RGB(0x3C, 0xFF, 0x00));
}

TEST(Blits, CopyWithinOneBitmapReadsTheOldPixels)
{
    MemoryCanvas canvas(8, 1);
    // Each column gets its own red value, 0 to 70, so a pixel copied from the wrong place is
    // noticed.
    for (int x = 0; x < 8; ++x)
        FillArea(canvas.Dc(), {x, 0, x + 1, 1}, RGB(x * 10, 0, 0));
    // Shifting right by one over an overlapping span must not smear the first pixel along.
    BitBlt(canvas.Dc(), 1, 0, 6, 1, canvas.Dc(), 0, 0, SRCCOPY);
    // Column 1 must now hold 0 and column 6 must hold 50. Reading pixels already overwritten would
    // spread the 0 of column 0 over the whole span.
    for (int x = 1; x <= 6; ++x)
        EXPECT_EQ(canvas.Pixel(x, 0), RGB((x - 1) * 10, 0, 0)) << "x " << x;
}

TEST(Blits, RefusedWithoutReadablePixelsOrForOtherOperations)
{
    MemoryCanvas target(4, 4);
    HDC empty = CreateCompatibleDC(nullptr); // holds only the placeholder bitmap
    EXPECT_FALSE(BitBlt(target.Dc(), 0, 0, 2, 2, empty, 0, 0, SRCCOPY));
    // Both handles are valid and have pixels here, so the raster operation alone causes the
    // refusal.
    EXPECT_FALSE(BitBlt(target.Dc(), 0, 0, 2, 2, target.Dc(), 0, 0, 0x00EE0086));
    DeleteDC(empty);
    EXPECT_FALSE(BitBlt(target.Dc(), 0, 0, 2, 2, empty, 0, 0, SRCCOPY)) << "a deleted device context";
}

TEST(Blits, StretchWithoutSmoothingRepeatsPixels)
{
    MemoryCanvas source(2, 1);
    FillArea(source.Dc(), {0, 0, 1, 1}, kBlack);
    MemoryCanvas target(8, 2);
    SetStretchBltMode(target.Dc(), COLORONCOLOR);
    // Two columns become eight, so each source pixel is repeated four times, and the single source
    // row fills both target rows.
    ASSERT_TRUE(StretchBlt(target.Dc(), 0, 0, 8, 2, source.Dc(), 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(target.Row(0, kBlack), "####....");
    EXPECT_EQ(target.Row(1, kBlack), "####....");
}

TEST(Blits, HalftoneStretchAveragesWhatItShrinks)
{
    MemoryCanvas source(8, 8);
    // Black pixels start at column 0 on even rows and column 1 on odd ones, which makes a
    // checkerboard.
    for (int y = 0; y < 8; ++y)
        for (int x = (y % 2); x < 8; x += 2)
            FillArea(source.Dc(), {x, y, x + 1, y + 1}, kBlack);
    MemoryCanvas target(2, 2);
    SetStretchBltMode(target.Dc(), HALFTONE);
    EXPECT_EQ(GetStretchBltMode(target.Dc()), HALFTONE);
    StretchBlt(target.Dc(), 0, 0, 2, 2, source.Dc(), 0, 0, 8, 8, SRCCOPY);
    // Each target pixel stands for a 4 x 4 block with 8 black and 8 white pixels, so smoothing
    // gives a value near the middle. Dropping pixels would give 0 or 255; the wide bounds leave
    // room for the filter's rounding.
    const int red = GetRValue(target.Pixel(0, 0));
    EXPECT_GT(red, 64);
    EXPECT_LT(red, 192);
}

TEST(Blits, NegativeStretchExtentsAreRefused)
{
    MemoryCanvas source(4, 4);
    MemoryCanvas target(4, 4);
    // The extents match in size, so only the sign of the width can cause the refusal.
    EXPECT_FALSE(StretchBlt(target.Dc(), 4, 0, -4, 4, source.Dc(), 0, 0, 4, 4, SRCCOPY));
}

TEST(DibSections, PixelsWrittenThroughTheBitsAreDrawn)
{
    void* bits = nullptr;
    HBITMAP dib = CreateDib(4, 3, &bits);
    ASSERT_NE(dib, nullptr);
    ASSERT_NE(bits, nullptr);
    auto* pixels = static_cast<BYTE*>(bits);
    EXPECT_EQ(pixels[0] | pixels[1] | pixels[2] | pixels[3], 0) << "DIB sections start zeroed";
    // Row 1, column 2: blue, green, red, unused.
    BYTE* pixel = pixels + 1 * 16 + 2 * 4;
    // The offset is 1 * 16 + 2 * 4 = 24, as a row of four 32-bit pixels takes 16 bytes. The three
    // values differ so that swapped channels would show.
    pixel[0] = 0x30;
    pixel[1] = 0x20;
    pixel[2] = 0x10;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    MemoryCanvas target(4, 3);
    BitBlt(target.Dc(), 0, 0, 4, 3, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(target.Pixel(2, 1), RGB(0x10, 0x20, 0x30));
    // The bitmap is taken out of the device context before either is deleted, as GDI does not let
    // a selected bitmap go.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
}

TEST(DibSections, DrawingShowsInTheBitsAndTheBitsStayPut)
{
    void* bits = nullptr;
    HBITMAP dib = CreateDib(5, 5, &bits);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, dib);
    RECT all{0, 0, 5, 5};
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    FillRect(dc, &all, brush);
    BITMAP description{};
    ASSERT_EQ(GetObjectW(dib, sizeof(description), &description), static_cast<int>(sizeof(description)));
    // The address handed out at creation must still hold after drawing, since callers keep the
    // pointer and read pixels through it.
    EXPECT_EQ(description.bmBits, bits);
    EXPECT_EQ(description.bmWidth, 5);
    EXPECT_EQ(description.bmHeight, 5);
    EXPECT_EQ(description.bmBitsPixel, 32);
    // Five pixels of 4 bytes make 20, already a multiple of four, so the row has no padding.
    EXPECT_EQ(description.bmWidthBytes, 20);
    const auto* pixels = static_cast<const BYTE*>(bits);
    // Pixel 12 is row 2, column 2 of the 5 x 5 bitmap. Blue comes first in memory, so RGB(1, 2, 3)
    // reads back as 3, 2, 1.
    EXPECT_EQ(pixels[4 * 12 + 0], 3);
    EXPECT_EQ(pixels[4 * 12 + 1], 2);
    EXPECT_EQ(pixels[4 * 12 + 2], 1);
    DeleteObject(brush);
    // The device context goes first because the bitmap is still selected into it.
    DeleteDC(dc);
    DeleteObject(dib);
}

TEST(DibSections, OnlyThirtyTwoBitRgbIsMade)
{
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 4;
    info.bmiHeader.biHeight = 4;
    info.bmiHeader.biBitCount = 24;
    // Starting from a non-null value proves that the failing call itself clears the pointer.
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
}

TEST(Clipping, IntersectedRectanglesNarrowEveryDrawing)
{
    MemoryCanvas canvas(10, 4);
    EXPECT_EQ(IntersectClipRect(canvas.Dc(), 2, 0, 8, 4), SIMPLEREGION);
    // Columns 2 to 7 intersected with 4 to 9 leave 4 to 7, the four pixels painted below.
    EXPECT_EQ(IntersectClipRect(canvas.Dc(), 4, 0, 10, 4), SIMPLEREGION);
    FillArea(canvas.Dc(), {0, 0, 10, 4}, kBlack);
    EXPECT_EQ(canvas.Row(1, kBlack), "....####..");
    // Columns 0 and 1 share nothing with the remaining 4 to 7, so the clip becomes empty.
    EXPECT_EQ(IntersectClipRect(canvas.Dc(), 0, 0, 2, 4), NULLREGION);
}

TEST(Clipping, SelectedRegionIsACopyAndNullRemovesIt)
{
    MemoryCanvas canvas(10, 4);
    HRGN region = CreateRectRgn(1, 1, 3, 3);
    EXPECT_EQ(SelectClipRgn(canvas.Dc(), region), SIMPLEREGION);
    // Deleting the region before drawing shows that the device context does not depend on the
    // caller's handle; the 2 x 2 clip still holds.
    DeleteObject(region);
    FillArea(canvas.Dc(), {0, 0, 10, 4}, kBlack);
    EXPECT_EQ(canvas.Count(kBlack), 4);
    SelectClipRgn(canvas.Dc(), nullptr);
    FillArea(canvas.Dc(), {0, 0, 10, 4}, kBlack);
    EXPECT_EQ(canvas.Count(kBlack), 40);
}

TEST(Clipping, RestoreDCBringsBackClippingAndObjects)
{
    MemoryCanvas canvas(10, 4);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    const int level = SaveDC(canvas.Dc());
    EXPECT_GE(level, 1);
    SelectObject(canvas.Dc(), red);
    SetTextColor(canvas.Dc(), RGB(1, 2, 3));
    IntersectClipRect(canvas.Dc(), 0, 0, 1, 1);
    // A level of -1 names the most recent save.
    ASSERT_TRUE(RestoreDC(canvas.Dc(), -1));
    EXPECT_EQ(GetTextColor(canvas.Dc()), kBlack);
    MoveToEx(canvas.Dc(), 0, 2, nullptr);
    LineTo(canvas.Dc(), 10, 2);
    // One black row checks two things: a surviving clip would leave the row white, and a surviving
    // pen would draw it red.
    EXPECT_EQ(canvas.Row(2, kBlack), "##########");
    EXPECT_FALSE(RestoreDC(canvas.Dc(), -1)) << "nothing left to restore";
    DeleteObject(red);
}

TEST(Clipping, RestoreToALevelDropsTheLaterOnes)
{
    MemoryCanvas canvas(4, 4);
    SetBkColor(canvas.Dc(), RGB(1, 1, 1));
    const int first = SaveDC(canvas.Dc());
    SetBkColor(canvas.Dc(), RGB(2, 2, 2));
    SaveDC(canvas.Dc());
    SetBkColor(canvas.Dc(), RGB(3, 3, 3));
    // Restoring to the outer level skips the inner save, so the colour goes from 3, 3, 3 straight
    // back to 1, 1, 1.
    ASSERT_TRUE(RestoreDC(canvas.Dc(), first));
    EXPECT_EQ(GetBkColor(canvas.Dc()), RGB(1, 1, 1));
    // The inner level was discarded by the restore above, so it can no longer be named.
    EXPECT_FALSE(RestoreDC(canvas.Dc(), 2));
}

} // namespace
