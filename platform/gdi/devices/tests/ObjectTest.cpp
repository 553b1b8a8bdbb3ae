// Drawing objects as handles: selection, deletion, stale handles, stock objects and descriptions.

#include "platform/gdi/tests/MemoryCanvas.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

TEST(DrawingObjects, SelectObjectHandsBackWhatItReplaced)
{
    MemoryCanvas canvas(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
    // The first selection also pins the defaults: a new context holds the stock black pen and
    // white brush.
    EXPECT_EQ(SelectObject(canvas.Dc(), pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(canvas.Dc(), brush), GetStockObject(WHITE_BRUSH));
    // Putting the stock objects back hands out the test's own pen and brush, which are then
    // deleted while no longer selected.
    EXPECT_EQ(SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN)), static_cast<HGDIOBJ>(pen));
    EXPECT_EQ(SelectObject(canvas.Dc(), GetStockObject(WHITE_BRUSH)), static_cast<HGDIOBJ>(brush));
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST(DrawingObjects, DeletedHandlesAreRefusedEverywhere)
{
    MemoryCanvas canvas(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    ASSERT_TRUE(DeleteObject(pen));
    // A handle goes stale with its first deletion, so deleting again, selecting and describing
    // must each fail with their own failure value.
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(SelectObject(canvas.Dc(), pen), nullptr);
    EXPECT_EQ(GetObjectW(pen, 0, nullptr), 0);

    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 0);
    EXPECT_EQ(SetTextColor(dc, kBlack), CLR_INVALID);
    EXPECT_FALSE(LineTo(dc, 1, 1));
    EXPECT_EQ(SaveDC(dc), 0);
    // A stale handle is not treated like null: null asks for a context compatible with the screen
    // and succeeds above, while a deleted one is refused.
    EXPECT_EQ(CreateCompatibleDC(dc), nullptr);
}

TEST(DrawingObjects, HandleOfOneKindIsNotAnother)
{
    MemoryCanvas canvas(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, kBlack);
    const RECT rect{0, 0, 2, 2};
    // The pen's number is recast as a brush, and the lookup by type must reject it. The result 0
    // also shows that the number lies outside 1 to COLOR_3DLIGHT + 1, which FillRect would take
    // for a system colour.
    EXPECT_EQ(FillRect(canvas.Dc(), &rect, HandleFromNumber<HBRUSH>(HandleNumber(pen))), 0);
    EXPECT_FALSE(DeleteDC(HandleFromNumber<HDC>(HandleNumber(pen))));
    EXPECT_FALSE(DeleteObject(canvas.Dc())) << "a device context is no drawing object";
    DeleteObject(pen);
}

TEST(DrawingObjects, StockObjectsSurviveDeletion)
{
    HGDIOBJ brush = GetStockObject(BLACK_BRUSH);
    ASSERT_NE(brush, nullptr);
    // Deleting a stock object reports success but has no effect, as the fill with the same handle
    // shows afterwards.
    EXPECT_TRUE(DeleteObject(brush));
    MemoryCanvas canvas(4, 4);
    const RECT rect{0, 0, 4, 4};
    EXPECT_TRUE(FillRect(canvas.Dc(), &rect, static_cast<HBRUSH>(brush)));
    EXPECT_EQ(canvas.Pixel(1, 1), kBlack);
    EXPECT_EQ(GetStockObject(99), nullptr);
}

TEST(DrawingObjects, BitmapSitsInOneDeviceContextAtATime)
{
    MemoryCanvas first(4, 4);
    HDC second = CreateCompatibleDC(nullptr);
    // The canvas already holds this bitmap, so a second context must refuse it and keep its own
    // selection.
    EXPECT_EQ(SelectObject(second, first.Bitmap()), nullptr);
    HBITMAP other = CreateCompatibleBitmap(first.Dc(), 2, 2);
    // A new memory context starts with a bitmap of its own. Its handle has to be kept, because
    // selecting it again is how the other bitmap is released.
    HGDIOBJ placeholder = SelectObject(second, other);
    EXPECT_NE(placeholder, nullptr);
    EXPECT_EQ(SelectObject(second, placeholder), static_cast<HGDIOBJ>(other));
    // This works only because the bitmap has just left the second context.
    EXPECT_EQ(SelectObject(first.Dc(), other), static_cast<HGDIOBJ>(first.Bitmap()));
    // The canvas gets its own bitmap back, which also frees the other one for deletion below.
    SelectObject(first.Dc(), first.Bitmap());
    DeleteDC(second);
    DeleteObject(other);
}

TEST(DrawingObjects, BitmapDeletedWhileSelectedStaysDrawableUntilDeselected)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
    HGDIOBJ placeholder = SelectObject(dc, bitmap);
    // Deletion succeeds at once, but the context still draws on the bitmap until another is
    // selected.
    ASSERT_TRUE(DeleteObject(bitmap));
    const RECT rect{0, 0, 4, 4};
    EXPECT_TRUE(FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))));
    MemoryCanvas target(4, 4);
    // The target starts black, so a white pixel can only have come from the deleted bitmap.
    target.Fill(kBlack);
    EXPECT_TRUE(BitBlt(target.Dc(), 0, 0, 4, 4, dc, 0, 0, SRCCOPY));
    EXPECT_EQ(target.Pixel(2, 2), kWhite);
    SelectObject(dc, placeholder);
    DeleteDC(dc);
}

TEST(DrawingObjects, BitmapsAreBlackAndAZeroSizeGivesOnePixel)
{
    MemoryCanvas canvas(1, 1);
    // One zero dimension is enough to make the bitmap 1 x 1; the height of 5 is not kept.
    HBITMAP bitmap = CreateCompatibleBitmap(canvas.Dc(), 0, 5);
    BITMAP description{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof(description), &description), static_cast<int>(sizeof(description)));
    EXPECT_EQ(description.bmWidth, 1);
    EXPECT_EQ(description.bmHeight, 1);
    EXPECT_EQ(description.bmBits, nullptr) << "only DIB sections show their bits";
    // A null buffer asks for the size needed instead of a description.
    EXPECT_EQ(GetObjectW(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(GetObjectW(bitmap, 4, &description), 0) << "a buffer too small";
    EXPECT_EQ(CreateCompatibleBitmap(canvas.Dc(), -1, 5), nullptr);
    DeleteObject(bitmap);
}

TEST(DrawingObjects, FontDescribesItselfAsMade)
{
    HFONT font = CreateFontW(-10, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Shell Dlg 2");
    LOGFONTW description{};
    ASSERT_EQ(GetObjectW(font, sizeof(description), &description), static_cast<int>(sizeof(description)));
    // The sign of the height must survive, since a negative height means character height and a
    // positive one cell height.
    EXPECT_EQ(description.lfHeight, -10);
    EXPECT_EQ(description.lfWeight, FW_BOLD);
    EXPECT_EQ(description.lfItalic, 1);
    EXPECT_STREQ(description.lfFaceName, L"MS Shell Dlg 2");
    DeleteObject(font);

    LOGFONTW tooLong{};
    // All LF_FACESIZE characters are filled, leaving no room for a terminator. The font must keep
    // one fewer, 31 of 32, and end the name itself.
    std::wmemset(tooLong.lfFaceName, L'x', LF_FACESIZE);
    HFONT cut = CreateFontIndirectW(&tooLong);
    ASSERT_EQ(GetObjectW(cut, sizeof(description), &description), static_cast<int>(sizeof(description)));
    EXPECT_EQ(std::wcslen(description.lfFaceName), static_cast<std::size_t>(LF_FACESIZE - 1));
    DeleteObject(cut);
}

TEST(DrawingObjects, AttributesKeepTheirLastValue)
{
    MemoryCanvas canvas(1, 1);
    HDC dc = canvas.Dc();
    // Setters return the value they replace, so the first call on a new context also checks the
    // default: opaque background, top left alignment, white, BLACKONWHITE.
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(SetBkMode(dc, 7), 0) << "an unknown mode";
    EXPECT_EQ(SetTextAlign(dc, TA_BASELINE), TA_LEFT | TA_TOP);
    EXPECT_EQ(GetTextAlign(dc), TA_BASELINE);
    EXPECT_EQ(SetBkColor(dc, RGB(1, 2, 3)), kWhite);
    EXPECT_EQ(SetStretchBltMode(dc, HALFTONE), BLACKONWHITE);
    POINT previous{};
    // The old origin is optional; the next call reads back the (3, 4) set here.
    EXPECT_TRUE(SetBrushOrgEx(dc, 3, 4, nullptr));
    EXPECT_TRUE(SetBrushOrgEx(dc, 0, 0, &previous));
    EXPECT_EQ(previous.x, 3);
    EXPECT_EQ(previous.y, 4);
}

} // namespace
