// Times the simple grid with N rows (default 10,000) of three columns in a
// window of a dialog's size: filling it, a page scroll with the paint that
// follows, a cell edit with its repaint, and a selection move. Prints
// "<step> <N> <milliseconds>" lines, each the median of 50 runs; the edit step
// also prints how many pixels the edit repainted beside the cell's own.

#include "bench/support/BenchModules.h"
#include "bench/support/BenchTiming.h"
#include "controls/simplegrid/RuxSimpleGridControl.h"

#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/windows/PaintApi.h"
#include "platform/win/windows/ScrollBarApi.h"
#include "platform/win/windows/Window.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using rux::simplegrid::RuxSimpleGridControl;

constexpr int kRuns = 50;

void Median(const char* step, long size, const std::function<void(int)>& run)
{
    PrintStep(step, size, MedianMilliseconds(kRuns, run), 3);
}

// The host is 460 x 300 and the grid sits in it at 10,10 to 450,290, so the control gets 440 x 280
// pixels, of which three columns of 140 take 420.
HWND CreateHost()
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = L"RuxGridBench.Host";
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, L"RuxGridBench.Host", L"", WS_POPUP | WS_VISIBLE, 0, 0, 460, 300, nullptr, nullptr,
                           nullptr, nullptr);
}

// Pixels that differ between two images outside a rectangle.
long ChangedOutside(const QImage& before, const QImage& after, const QRect& cell)
{
    long changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (!cell.contains(x, y) && before.pixel(x, y) != after.pixel(x, y))
                ++changed;
    return changed;
}

} // namespace

int main(int argc, char** argv)
{
    const long rows = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first;
    // the offscreen plugin needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    UseOwnRegistry("simplegrid_bench");
    QApplication application(argc, argv);

    HWND host = CreateHost();
    CComPtr<RuxSimpleGridControl> grid = MakeComObject<RuxSimpleGridControl>();
    HWND window = grid->CreateControlWindow(host, RECT{10, 10, 450, 290});
    grid->put_ColCount(3);
    for (LONG column = 0; column < 3; ++column)
        grid->put_ColWidths(column, 140);

    // Timed in a single pass, not as a median, because each pass adds rows. The cell writes rely
    // on InsertRow(-1) having just added the row with index row.
    const double fill = MillisecondsOf([&] {
        for (long row = 0; row < rows; ++row) {
            grid->InsertRow(-1);
            const std::wstring text = L"Task " + std::to_wstring(row);
            grid->put_CellText(LONG(row), 0, CComBSTR(text.c_str()));
            grid->put_CellText(LONG(row), 1, CComBSTR(L"Finish to start"));
            grid->put_CellData(LONG(row), 1, LONG(row));
        }
    });
    std::printf("fill %ld %.3f\n", rows, fill);
    // Paints what the fill left pending, outside its time and before the first scroll is timed.
    UpdateWindow(window);

    // Even runs scroll a page and odd runs a single line, so the median covers a mix of both.
    Median("page_scroll_and_paint", rows, [&](int run) {
        SendMessageW(window, WM_VSCROLL, run % 2 == 0 ? SB_PAGEDOWN : SB_LINEDOWN, 0);
        UpdateWindow(window);
    });

    grid->put_TopRow(LONG(rows / 2));
    UpdateWindow(window);
    // Two rows below the top row, so the edited cell is in view: with 10,000 rows the top is 5000
    // and this is 5002.
    const LONG editedRow = LONG(rows / 2) + 2;
    Median("cell_edit_and_repaint", rows, [&](int run) {
        // The run number makes the text differ from one run to the next.
        const std::wstring text = L"Edited " + std::to_wstring(run);
        grid->put_CellText(editedRow, 0, CComBSTR(text.c_str()));
        UpdateWindow(window);
    });

    auto surface = rux::win::FindWindowObject(window);
    // A deep copy, which the repaint below cannot change.
    const QImage before = surface->surface.image.copy();
    grid->put_CellText(editedRow, 2, CComBSTR(L"a text in the third column"));
    // Read between the edit and UpdateWindow, since painting uses up the invalid area. An invalid
    // area of any size counts.
    const bool pending = !surface->surface.invalid.isEmpty();
    UpdateWindow(window);
    const LONG height = grid->RowHeight();
    // The third column starts at 2 * 140 = 280. The + 1 skips one row height above the top row:
    // 5002 - 5000 + 1 puts the cell three heights down.
    const QRect cell(280, (editedRow - LONG(rows / 2) + 1) * height, 140, height);
    std::printf("cell_edit_pixels_outside_cell %ld %ld\n", rows, ChangedOutside(before, surface->surface.image, cell));
    std::printf("cell_edit_whole_repaint_pending %ld %d\n", rows, pending ? 1 : 0);

    Median("selection_move", rows, [&](int run) {
        // Cycles through five rows from the top one, 5000 to 5004 with 10,000 rows, so consecutive
        // runs select different rows.
        grid->put_SelectedRow(LONG(rows / 2) + (run % 5));
        UpdateWindow(window);
    });

    // Drops this reference while the host window still exists; left to the destructor, it would go
    // only after DestroyWindow.
    grid.Release();
    DestroyWindow(host);
    return 0;
}
