#include "tools/shellshots/TaskscopeShots.h"
#include "tools/pictures/Pictures.h"

#include "app/shell/GanttApplication.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/addins/AddinCommand.h"
#include "app/shell/frame/GanttMainFrame.h"

#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/windows/WindowApi.h"

#include <cstdio>
#include <string>

namespace {

using rux::shell::AddinCommand;
using rux::shell::GanttApplication;
using rux::shell::RuxGanttDisplayApplication;

// The project view's tool-bar command, found by the name the add-in gave it.
AddinCommand* ProjectViewCommand(RuxGanttDisplayApplication& central)
{
    CComBSTR name;
    central.TranslateString(CComBSTR(L"sProjectGridView"), &name);
    for (const CComPtr<AddinCommand>& command : central.Commands())
        if (name.m_str != nullptr && command->Name() == std::wstring(name.m_str))
            return command;
    return nullptr;
}

// The sheet whose "ProgID" attribute names the project view.
CComPtr<IGrid> ProjectViewSheet(IGrids& grids)
{
    LONG count = 0;
    grids.get_Count(&count);
    for (LONG position = 1; position <= count; ++position) {
        CComPtr<IGrid> sheet;
        CComPtr<IAttributes> attributes;
        CComBSTR tag;
        if (SUCCEEDED(grids.Item(position, &sheet)) && sheet && SUCCEEDED(sheet->get_Attributes(&attributes)) &&
            attributes && SUCCEEDED(attributes->GetAttribute(CComBSTR(L"ProgID"), &tag)) && tag.m_str &&
            std::wstring(tag.m_str) == L"Taskscope")
            return sheet;
    }
    return nullptr;
}

// The first row whose task has subtasks, and its depth (the level column of its box).
LONG FirstGroupRow(IGrid& sheet, LONG* depth)
{
    LONG headerCols = 1;
    sheet.get_RowHeaderCols(&headerCols);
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

// The shown sheet window among the frame's descendants.
HWND ShownSheetWindow(HWND frame)
{
    HWND found = nullptr;
    EnumChildWindows(
        frame,
        [](HWND window, LPARAM into) -> BOOL {
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (std::wstring(name) != L"SPR32AU70_SpreadSheet" || !IsWindowVisible(window))
                return TRUE;
            *reinterpret_cast<HWND*>(into) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

bool Fail(const char* what)
{
    std::fprintf(stderr, "ruxgantt_shots: the project view %s\n", what);
    return false;
}

} // namespace

bool SaveTaskscopeShots(GanttApplication& application, const QDir& folder)
{
    RuxGanttDisplayApplication& central = *application.Central();
    rux::shell::GanttMainFrame& frame = *application.MainFrame();
    AddinCommand* command = ProjectViewCommand(central);
    if (command == nullptr)
        return Fail("command is not on the tool bar");
    // As the tool-bar button does.
    frame.SendCommand(static_cast<UINT>(command->Id()));
    Settle();
    CComPtr<IGrids> grids;
    central.get_Grids(&grids);
    CComPtr<IGrid> sheet = grids ? ProjectViewSheet(*grids) : nullptr;
    if (!sheet)
        return Fail("command made no sheet");
    VARIANT_BOOL active = VARIANT_FALSE;
    if (FAILED(sheet->get_Active(&active)) || active == VARIANT_FALSE)
        return Fail("command did not show its sheet");
    bool ok = Save(Shot(frame.Window()), folder, "project-view.png");
    LONG depth = 0;
    const LONG row = FirstGroupRow(*sheet, &depth);
    if (row < 0)
        return Fail("sheet shows no group") && ok;
    // A click on the group's box, at the centre of its cell.
    LONG x = 0, y = 0, width = 0, height = 0;
    HWND sheetWindow = ShownSheetWindow(frame.Handle());
    if (sheetWindow == nullptr || !sheet->GetCellPos(depth - 999, row, &x, &y, &width, &height))
        return Fail("sheet window or the group's box is not shown") && ok;
    const LPARAM point = MAKELPARAM(x + width / 2, y + height / 2);
    auto click = [&] {
        SendMessageW(sheetWindow, WM_LBUTTONDOWN, MK_LBUTTON, point);
        SendMessageW(sheetWindow, WM_LBUTTONUP, 0, point);
        Settle();
    };
    click();
    ok = Save(Shot(frame.Window()), folder, "project-view-collapsed.png") && ok;
    // Expanded again, and the chart shown for the pictures that follow.
    click();
    if (IGanttChartControl* chart = central.ChartControl())
        chart->put_CurrentView(gcTasksView);
    Settle();
    return ok;
}
