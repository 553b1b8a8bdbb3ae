// The grid's drawing, rendered to images: the parts of a drawing without a
// window, and repaints through the window that touch only what changed.

#include "controls/simplegrid/tests/GridTestSupport.h"

#include "platform/gdi/tests/MemoryCanvas.h"
#include "platform/win/windows/PaintApi.h"
#include "platform/win/windows/Window.h"

#include <QImage>

namespace rux::simplegrid::testing {
namespace {

// The pixels that differ between two images, as a rectangle (empty when none).
QRect Changed(const QImage& before, const QImage& after)
{
    // Starts as a null rectangle and grows by one pixel at a time, so two distant changes give one
    // rectangle that spans both. The loops use the size of the first image, so both images must be
    // equally large.
    QRect changed;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    return changed;
}

TEST_F(GridTest, DrawingWithoutAWindowShowsFrameHeaderLinesAndSelection)
{
    Fill(2, 3);
    grid->put_ColHeaders(0, CComBSTR(L"Name"));
    grid->put_SelectedRow(1);
    grid->put_SelectedCol(1);
    grid->SetObjectRects(RECT{0, 0, 120, 100});
    MemoryCanvas canvas(120, 100);
    // An unusual background colour makes pixels the grid fails to draw stand out from the system
    // colours the probes expect.
    canvas.Fill(RGB(1, 2, 3));
    grid->DrawTo(canvas.Dc(), RECT{0, 0, 120, 100});
    // Own-frame mode: everything lies one pixel inside the frame.
    struct Probe {
        const char* what;
        int x;
        int y;
        int colour;
    };
    // Inside the frame the header starts at y 1 and is 21 high, so row r starts at 1 + 21 * (r +
    // 1): row 0 at 22, row 1 at 43. The line between them is therefore y 42, the last pixel line
    // of row 0. Columns are 40 wide, so column 1 starts at x 41 and ends at 80.
    const Probe probes[] = {
        {"frame, left edge", 0, 50, COLOR_BTNSHADOW},
        {"frame, bottom edge", 50, 99, COLOR_BTNHIGHLIGHT},
        {"header face right of the caption", 38, 10, COLOR_BTNFACE},
        {"header's empty rest", 100, 10, COLOR_BTNFACE},
        {"header's light top edge", 20, 1, COLOR_BTNHIGHLIGHT},
        {"row 0 cell face", 30, 1 + 21 + 15, COLOR_WINDOW},
        {"selected row, other cell", 30, 1 + 42 + 15, COLOR_HIGHLIGHT},
        {"selected row, current cell", 70, 1 + 42 + 15, COLOR_HIGHLIGHT},
        {"current cell's outline", 41, 1 + 42 + 10, COLOR_BTNFACE},
        {"grid line between rows", 30, 42, COLOR_BTNFACE},
        {"row's rest right of the columns", 100, 1 + 21 + 15, COLOR_WINDOW},
        {"row slot past the last row", 30, 1 + 84 + 10, COLOR_WINDOW},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(canvas.Pixel(probe.x, probe.y), GetSysColor(probe.colour)) << probe.what;
}

TEST_F(GridTest, AnEditRepaintsOnlyItsCellAndTheSelectionOnlyItsRows)
{
    HWND window = Show(200, 160);
    Fill(3, 20);
    // Paints what showing and filling left pending, so that any invalid area or changed pixel
    // below comes from the call under test.
    UpdateWindow(window);
    auto surface = rux::win::FindWindowObject(window);
    ASSERT_TRUE(surface);
    const LONG height = grid->RowHeight();

    // A deep copy is needed because the surface's image is drawn into again by the edit.
    QImage before = surface->surface.image.copy();
    grid->put_CellText(2, 1, CComBSTR(L"a new and longer text"));
    EXPECT_TRUE(surface->surface.invalid.isEmpty()) << "nothing waits for a whole repaint";
    QRect changed = Changed(before, surface->surface.image);
    EXPECT_FALSE(changed.isEmpty());
    // Row 2 lies below the header and two rows, so with a height of 21 it starts at y 63. The
    // rectangle covers x 41 to 79 and y 63 to 82, which leaves out the last pixel line of the row.
    EXPECT_TRUE(QRect(41, 3 * height, 39, height - 1).contains(changed))
        << changed.x() << "," << changed.y() << " " << changed.width() << "x" << changed.height();

    before = surface->surface.image.copy();
    grid->put_SelectedRow(4);
    EXPECT_TRUE(surface->surface.invalid.isEmpty());
    changed = Changed(before, surface->surface.image);
    // Nothing was selected before, so just row 4 changes: y 105 to 125, across three columns of
    // 40.
    EXPECT_TRUE(QRect(0, 5 * height, 120, height).contains(changed));

    grid->put_TopRow(3);
    EXPECT_FALSE(surface->surface.invalid.isEmpty()) << "scrolling repaints the whole window";
}

} // namespace
} // namespace rux::simplegrid::testing
