// Painting: invalid areas, erase and paint messages, the paint device
// context, class background brushes and drawing outside a paint.

#include "platform/win/tests/WindowTestSupport.h"

#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/tests/MemoryCanvas.h"
#include "platform/win/windows/PaintApi.h"

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

using namespace rux::win::test;

namespace {

// COLORREF keeps red in its low byte and QRgb in its third, so the same red is 0x0000FF here and
// 0xFF0000 in kShownRed.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;
constexpr QRgb kShownWhite = 0xFFFFFF;
constexpr QRgb kShownRed = 0xFF0000;

void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// Renders the client widget into an image and reads one pixel. The mask drops the alpha byte,
// which is why the expected qRgb values are masked too.
QRgb Shown(HWND window, int x, int y)
{
    return WindowTest::ClientWidget(window)->grab().toImage().pixel(x, y) & 0xFFFFFF;
}

class PaintTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        top = CreateTopLevel(QRect(0, 0, 300, 200));
        pane = CreateChild(top, QRect(0, 0, 100, 80));
        // The pane paints its whole update rectangle in the current colour.
        React(pane, WM_PAINT, [this](HWND window, WPARAM, LPARAM) -> LRESULT {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            lastPaint = paint.rcPaint;
            Fill(dc, paint.rcPaint, colour);
            EndPaint(window, &paint);
            return 0;
        });
        // Answering 1 says the background is dealt with, so the pixels of the pane come from its
        // WM_PAINT handler alone.
        React(pane, WM_ERASEBKGND, [](HWND, WPARAM, LPARAM) -> LRESULT { return 1; });
        // The first paint, in blue, happens here and its messages are dropped. Each test thus
        // starts with a valid blue pane and an empty record.
        UpdateWindow(pane);
        ClearMessages();
    }

    HWND top = nullptr;
    HWND pane = nullptr;
    COLORREF colour = kBlue;
    RECT lastPaint{};
};

TEST_F(PaintTest, InvalidAreasArePaintedThroughThePaintDeviceContext)
{
    EXPECT_EQ(Shown(pane, 50, 40), qRgb(0, 0, 255) & 0xFFFFFF) << "the first paint covered the window";
    // Changing the colour repaints nothing by itself. From here on red marks what was painted anew
    // and blue what was left alone.
    colour = kRed;
    const RECT area{10, 20, 30, 40};
    InvalidateRect(pane, &area, FALSE);
    UpdateWindow(pane);
    EXPECT_EQ(MessageIds({WM_ERASEBKGND, WM_PAINT}), std::vector<UINT>{WM_PAINT}) << "no erase was asked for";
    EXPECT_EQ(lastPaint.left, 10);
    EXPECT_EQ(lastPaint.bottom, 40);
    EXPECT_EQ(Shown(pane, 15, 25), qRgb(255, 0, 0) & 0xFFFFFF);
    // x = 35 lies right of the area's edge at 30, so the pixel keeps the blue of the first paint.
    EXPECT_EQ(Shown(pane, 35, 25), qRgb(0, 0, 255) & 0xFFFFFF) << "outside the invalid area nothing changed";

    ClearMessages();
    UpdateWindow(pane);
    EXPECT_TRUE(MessageIds({WM_PAINT}).empty()) << "nothing invalid, nothing painted";
    InvalidateRect(pane, nullptr, TRUE);
    UpdateWindow(pane);
    EXPECT_EQ(MessageIds({WM_ERASEBKGND, WM_PAINT}), (std::vector<UINT>{WM_ERASEBKGND, WM_PAINT}));
}

TEST_F(PaintTest, InvalidationsWhileARepaintIsDueGiveOnePaintAndLaterOnesAnother)
{
    ProcessEvents();
    ClearMessages();
    const RECT part{10, 10, 20, 20};
    InvalidateRect(pane, nullptr, FALSE);
    // Only this middle call asks for an erase, and only for a small part. The calls around it pass
    // FALSE and must neither cancel the erase nor lose the full area.
    InvalidateRect(pane, &part, TRUE);
    InvalidateRect(pane, nullptr, FALSE);
    ProcessEvents();
    EXPECT_EQ(MessageIds({WM_ERASEBKGND, WM_PAINT}), (std::vector<UINT>{WM_ERASEBKGND, WM_PAINT}))
        << "the erase asked for in between is kept";
    EXPECT_EQ(lastPaint.right, 100);

    // Once shown, the next invalidation is painted again.
    ClearMessages();
    colour = kRed;
    InvalidateRect(pane, nullptr, FALSE);
    ProcessEvents();
    EXPECT_EQ(MessageIds({WM_PAINT}), std::vector<UINT>{WM_PAINT});
    EXPECT_EQ(Shown(pane, 50, 40), qRgb(255, 0, 0) & 0xFFFFFF);
}

TEST_F(PaintTest, InvalidationsBeforeTheToolkitPaintsAreOnePaintAndLaterOnesAnother)
{
    // Lets repaints still queued from the set-up run first, so that they are not counted below.
    QCoreApplication::processEvents();
    ClearMessages();
    colour = kRed;
    // Six invalidations in all, each round ending with the small area. The single paint must cover
    // their union, so its right edge is 100 and not 30.
    for (int edit = 0; edit < 3; ++edit) {
        InvalidateRect(pane, nullptr, FALSE);
        const RECT area{10, 20, 30, 40};
        InvalidateRect(pane, &area, FALSE);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(MessageIds({WM_PAINT}).size(), 1u);
    EXPECT_EQ(lastPaint.right, 100) << "the whole window was painted";

    // Once the toolkit painted, an area invalidated later is painted again.
    ClearMessages();
    colour = kBlue;
    const RECT area{10, 20, 30, 40};
    InvalidateRect(pane, &area, FALSE);
    QCoreApplication::processEvents();
    EXPECT_EQ(MessageIds({WM_PAINT}).size(), 1u);
    // A left edge of 10 shows that the earlier full-window area was used up by its paint and not
    // added to this one.
    EXPECT_EQ(lastPaint.left, 10);
    EXPECT_EQ(Shown(pane, 15, 25), qRgb(0, 0, 255) & 0xFFFFFF);
    EXPECT_EQ(Shown(pane, 50, 60), qRgb(255, 0, 0) & 0xFFFFFF);
}

TEST_F(PaintTest, ResizingPaintsTheWholeWindowAgainAndReportsTheSizeOnce)
{
    colour = kRed;
    // The same rectangle the pane already has, so no size is reported.
    MoveWindow(pane, 0, 0, 100, 80, TRUE);
    EXPECT_TRUE(MessageIds({WM_SIZE}).empty()) << "same size: no WM_SIZE";
    // The last argument asks for no repaint, yet the UpdateWindow below still paints all 120 by
    // 90: a new size makes the whole window invalid.
    MoveWindow(pane, 5, 5, 120, 90, FALSE);
    EXPECT_EQ(MessageIds({WM_SIZE}).size(), 1u);
    UpdateWindow(pane);
    EXPECT_EQ(lastPaint.right, 120);
    EXPECT_EQ(lastPaint.bottom, 90);
    // The point (110, 85) lies outside the old 100 by 80, so only the paint after the resize can
    // have coloured it.
    EXPECT_EQ(Shown(pane, 110, 85), qRgb(255, 0, 0) & 0xFFFFFF);
}

TEST_F(PaintTest, ClassBackgroundBrushOfASystemColourErasesTheWindow)
{
    WNDCLASSW background;
    background.lpfnWndProc = DefWindowProcW;
    // A class may give a system colour's index plus one in place of a brush handle. The one is
    // added so that index 0 differs from a null brush.
    background.hbrBackground = HandleFromNumber<HBRUSH>(COLOR_WINDOW + 1);
    background.lpszClassName = L"RuxTest.Background";
    RegisterClassW(&background);
    HWND window = CreateWindowExW(0, L"RuxTest.Background", L"", WS_CHILD | WS_VISIBLE, 0, 100, 50, 50, top, nullptr,
                                  nullptr, nullptr);
    const COLORREF expected = GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(Shown(window, 25, 25), qRgb(GetRValue(expected), GetGValue(expected), GetBValue(expected)) & 0xFFFFFF);
}

TEST_F(PaintTest, DrawingOutsideAPaintShowsWithoutPaintMessages)
{
    // No area is invalid here, so the drawing has to reach the window's kept picture directly and
    // stay there after the release.
    HDC dc = GetDC(pane);
    ASSERT_NE(dc, nullptr);
    Fill(dc, RECT{0, 0, 10, 10}, kRed);
    EXPECT_EQ(ReleaseDC(pane, dc), 1);
    EXPECT_EQ(Shown(pane, 5, 5), qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(Shown(pane, 50, 50), qRgb(0, 0, 255) & 0xFFFFFF);
    EXPECT_TRUE(MessageIds({WM_PAINT, WM_ERASEBKGND}).empty());
    EXPECT_NE(GetDC(nullptr), nullptr) << "a screen device context for measuring";
}

TEST_F(PaintTest, WhatNoDrawingReachedShowsAndReadsWhite)
{
    // A window whose paint draws a red square of the given side at its top left corner, nothing when 0.
    HWND window = CreateChild(top, QRect(120, 0, 100, 80));
    int side = 0;
    // The erase is claimed as done without drawing, so the white expected below cannot come from a
    // background brush.
    React(window, WM_ERASEBKGND, [](HWND, WPARAM, LPARAM) -> LRESULT { return 1; });
    React(window, WM_PAINT, [&side](HWND handle, WPARAM, LPARAM) -> LRESULT {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(handle, &paint);
        if (side > 0)
            Fill(dc, RECT{0, 0, side, side}, kRed);
        EndPaint(handle, &paint);
        return 0;
    });
    UpdateWindow(window);
    EXPECT_EQ(Shown(window, 50, 40), kShownWhite) << "a paint that draws nothing";

    side = 10;
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    EXPECT_EQ(Shown(window, 5, 5), kShownRed);
    EXPECT_EQ(Shown(window, 50, 40), kShownWhite) << "beside what the paint drew";

    // Grown, the window keeps what it drew, and what it has not drawn reads white through a device context too.
    MoveWindow(window, 120, 0, 140, 100, FALSE);
    // Growing the window left it invalid. Validating it keeps WM_PAINT from running, so the pixels
    // read next are the kept ones and the untouched new area.
    ValidateRect(window, nullptr);
    EXPECT_EQ(Shown(window, 5, 5), kShownRed);
    EXPECT_EQ(Shown(window, 130, 90), kShownWhite);
    HDC dc = GetDC(window);
    MemoryCanvas copy(140, 100);
    // Filled with blue beforehand, so a white pixel in the copy proves that white was read from
    // the window's device context.
    copy.Fill(kBlue);
    ASSERT_TRUE(BitBlt(copy.Dc(), 0, 0, 140, 100, dc, 0, 0, SRCCOPY));
    ReleaseDC(window, dc);
    EXPECT_EQ(copy.Pixel(5, 5), kRed);
    EXPECT_EQ(copy.Pixel(50, 40), kWhite);
    EXPECT_EQ(copy.Pixel(130, 90), kWhite);
}

} // namespace
