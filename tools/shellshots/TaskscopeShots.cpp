/*
 * Photographs the project view twice, with a group open and with it collapsed. The sheet is first
 * shown and pictured, then searched cell by cell for a box that reads as expanded, and that box is
 * clicked through mouse messages. A second click at the same point undoes the first, so the order
 * of click, picture, click matters.
 */
#include "tools/shellshots/TaskscopeShots.h"
#include "tools/pictures/Pictures.h"
#include "tools/shellshots/TaskscopeShotHelpers.h"

#include "app/shell/GanttApplication.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/frame/GanttMainFrame.h"

#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/windows/WindowApi.h"

#include <string>

using rux::shell::GanttApplication;
using taskscopeshots::CellPoint;
using taskscopeshots::Fail;

namespace {

// The first row whose task has subtasks, and its depth (the level column of its box).
LONG FirstGroupRow(IGrid& sheet, LONG* depth)
{
    LONG headerCols = 1;
    sheet.get_RowHeaderCols(&headerCols);
    // Reading a cell's text means making it the current cell, so the search moves the sheet's
    // selection. Box columns start at -999: with 4 header columns, levels 0 to 2 are read from
    // columns -999 to -997, and the last header column is left out. Rows 1 to 199 are tried, and
    // -1 means no open group.
    for (LONG row = 1; row < 200; ++row)
        for (LONG level = 0; level + 1 < headerCols; ++level) {
            CComBSTR glyph;
            sheet.put_Col(level - 999);
            sheet.put_Row(row);
            sheet.get_Text(&glyph);
            if (glyph.m_str != nullptr && std::wstring(glyph.m_str) == L"minus") {
                *depth = level;
                return row;
            }
        }
    return -1;
}

} // namespace

bool SaveTaskscopeShots(GanttApplication& application, const QDir& folder)
{
    rux::shell::GanttMainFrame& frame = *application.MainFrame();
    CComPtr<IGrid> sheet = taskscopeshots::ShowProjectView(application);
    if (!sheet)
        return false;
    bool ok = Save(Shot(frame.Window()), folder, "project-view.png");
    LONG depth = 0;
    const LONG row = FirstGroupRow(*sheet, &depth);
    if (row < 0)
        return Fail("sheet shows no group") && ok;
    // A click on the group's box, at the centre of its cell.
    HWND sheetWindow = taskscopeshots::ShownSheetWindow(frame.Handle());
    LONG x = 0, y = 0, width = 0, height = 0;
    if (sheetWindow == nullptr || !sheet->GetCellPos(depth - 999, row, &x, &y, &width, &height))
        return Fail("sheet window or the group's box is not shown") && ok;
    const LPARAM point = CellPoint(*sheet, depth - 999, row);
    // The point is fixed before the first click and used for both, as collapsing hides rows below
    // the group and leaves its own row in place.
    auto click = [&] {
        SendMessageW(sheetWindow, WM_LBUTTONDOWN, MK_LBUTTON, point);
        SendMessageW(sheetWindow, WM_LBUTTONUP, 0, point);
        Settle();
    };
    click();
    // Save stands before the && so that this picture is still taken when the first one failed.
    ok = Save(Shot(frame.Window()), folder, "project-view-collapsed.png") && ok;
    // Expanded again, and the chart shown for the pictures that follow.
    click();
    if (IGanttChartControl* chart = application.Central()->ChartControl())
        chart->put_CurrentView(gcTasksView);
    Settle();
    return ok;
}
