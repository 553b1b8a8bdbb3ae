/*
 * Finds and shows the project view for the picture code, and turns its cells into mouse positions.
 * Showing it is a chain: the translated command name leads to a command id, the main frame runs
 * that id, and the sheet is then looked up by its attribute and checked to be active. Each broken
 * link is reported on standard error and ends in null, so callers need only test the sheet they
 * get.
 */
#include "tools/shellshots/TaskscopeShotHelpers.h"
#include "tools/pictures/Pictures.h"

#include "app/shell/GanttApplication.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/addins/AddinCommand.h"
#include "app/shell/frame/GanttMainFrame.h"

#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/windows/WindowApi.h"

#include <cstdio>
#include <string>

namespace taskscopeshots {

namespace {

// A twip is 1/1440 inch, so at 96 pixels per inch one pixel is 1440 / 96 = 15 twips.
constexpr LONG kTwipsPerPixel = 15;

} // namespace

rux::shell::AddinCommand* ProjectViewCommand(rux::shell::RuxGanttDisplayApplication& central)
{
    CComBSTR name;
    central.TranslateString(CComBSTR(L"sProjectGridView"), &name);
    for (const CComPtr<rux::shell::AddinCommand>& command : central.Commands())
        if (name.m_str != nullptr && command->Name() == std::wstring(name.m_str))
            return command;
    return nullptr;
}

CComPtr<IGrid> ProjectViewSheet(rux::shell::RuxGanttDisplayApplication& central)
{
    CComPtr<IGrids> grids;
    LONG count = 0;
    if (FAILED(central.get_Grids(&grids)) || !grids || FAILED(grids->get_Count(&count)))
        return nullptr;
    // This collection counts from 1, so the last position is count itself. A sheet that lacks the
    // attribute is passed over, not treated as a failure.
    for (LONG position = 1; position <= count; ++position) {
        CComPtr<IGrid> sheet;
        CComPtr<IAttributes> attributes;
        CComBSTR tag;
        if (SUCCEEDED(grids->Item(position, &sheet)) && sheet && SUCCEEDED(sheet->get_Attributes(&attributes)) &&
            attributes && SUCCEEDED(attributes->GetAttribute(CComBSTR(L"ProgID"), &tag)) && tag.m_str &&
            std::wstring(tag.m_str) == L"Taskscope")
            return sheet;
    }
    return nullptr;
}

CComPtr<IGrid> ShowProjectView(rux::shell::GanttApplication& application)
{
    rux::shell::RuxGanttDisplayApplication& central = *application.Central();
    rux::shell::AddinCommand* command = ProjectViewCommand(central);
    if (command == nullptr) {
        Fail("command is not on the tool bar");
        return nullptr;
    }
    application.MainFrame()->SendCommand(static_cast<UINT>(command->Id()));
    // The sheet is looked up only after the command has run and the window has settled, since the
    // command may be what creates it.
    Settle();
    CComPtr<IGrid> sheet = ProjectViewSheet(central);
    if (!sheet) {
        Fail("command made no sheet");
        return nullptr;
    }
    VARIANT_BOOL active = VARIANT_FALSE;
    if (FAILED(sheet->get_Active(&active)) || active == VARIANT_FALSE) {
        Fail("command did not show its sheet");
        return nullptr;
    }
    return sheet;
}

HWND ShownSheetWindow(HWND frame)
{
    HWND found = nullptr;
    // The callback captures nothing, so the result travels through the LPARAM; returning FALSE
    // stops the search at the first visible match.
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

LPARAM CellPoint(IGrid& sheet, LONG col, LONG row)
{
    LONG x = 0, y = 0, width = 0, height = 0;
    sheet.GetCellPos(col, row, &x, &y, &width, &height);
    // For x = 300 and width = 1500 the centre is (300 + 750) / 15 = pixel 70.
    return MAKELPARAM(WORD((x + width / 2) / kTwipsPerPixel), WORD((y + height / 2) / kTwipsPerPixel));
}

bool Fail(const char* what)
{
    std::fprintf(stderr, "ruxgantt_shots: the project view %s\n", what);
    return false;
}

} // namespace taskscopeshots
