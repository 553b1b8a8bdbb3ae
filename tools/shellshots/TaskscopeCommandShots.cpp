#include "tools/shellshots/TaskscopeCommandShots.h"
#include "tools/pictures/Pictures.h"

#include "app/options/parameters/ParametersSheet.h"
#include "app/shell/GanttApplication.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/addins/AddinCommand.h"
#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/frame/GanttMainFrame.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/menus/PopupMenu.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/messages/InputState.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/windows/WindowApi.h"

#include <QMenu>

#include <cstdio>
#include <string>

namespace {

using rux::shell::AddinCommand;
using rux::shell::GanttApplication;
using rux::shell::RuxGanttDisplayApplication;

std::wstring Translated(RuxGanttDisplayApplication& central, const wchar_t* key)
{
    CComBSTR text;
    central.TranslateString(CComBSTR(key), &text);
    return text.m_str ? std::wstring(text.m_str) : std::wstring();
}

AddinCommand* ProjectViewCommand(RuxGanttDisplayApplication& central)
{
    const std::wstring name = Translated(central, L"sProjectGridView");
    for (const CComPtr<AddinCommand>& command : central.Commands())
        if (command->Name() == name)
            return command;
    return nullptr;
}

// Shows the menu a command opens, takes its picture and closes it unchosen.
class MenuShot final : public rux::menus::IPopupMenuDriver {
public:
    MenuShot(QWidget& window, const QDir& folder) : window_(window), folder_(folder) {}
    QAction* Run(QMenu& menu, const QPoint& at) override
    {
        menu.popup(at);
        Settle();
        saved = Save(Shot(window_, {&menu}), folder_, "project-view-menu.png");
        menu.close();
        return nullptr;
    }
    bool saved = false;

private:
    QWidget& window_;
    const QDir& folder_;
};

bool Fail(const char* what)
{
    std::fprintf(stderr, "ruxgantt_shots: the project view %s\n", what);
    return false;
}

// The sheet whose "ProgID" attribute names the project view.
CComPtr<IGrid> ProjectViewSheet(RuxGanttDisplayApplication& central)
{
    CComPtr<IGrids> grids;
    LONG count = 0;
    if (FAILED(central.get_Grids(&grids)) || !grids || FAILED(grids->get_Count(&count)))
        return nullptr;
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

// A point inside the task name cell of a row, in pixels of the sheet window (cell positions are in twips).
LPARAM RowPoint(IGrid& sheet, LONG row)
{
    LONG col = 1;
    sheet.GetColFromID(CComBSTR(L"Task Name"), &col);
    LONG x = 0, y = 0, width = 0, height = 0;
    sheet.GetCellPos(col, row, &x, &y, &width, &height);
    return MAKELPARAM(WORD((x + width / 2) / 15), WORD((y + height - 60) / 15));
}

bool SaveOptionsShot(GanttApplication& application, const QDir& folder)
{
    const std::wstring caption = Translated(*application.Central(), L"sTaskscopeTip");
    bool saved = false;
    rux::dialogs::ScopedModalRunner runner([&](QWidget& window) {
        auto* sheet = dynamic_cast<rux::options::ParametersSheet*>(rux::dialogs::PropertySheetOf(&window));
        if (!sheet)
            return;
        window.show();
        for (int page = 0; page < sheet->PageCount(); ++page)
            if (sheet->TabText(page) == caption && sheet->SetActivePage(page)) {
                Settle();
                saved = Save(Shot(window), folder, "project-view-options.png");
            }
        sheet->PressCancel();
    });
    application.MainFrame()->Window().ExecuteCommand(rux::shell::kProjectGridParameters);
    return saved;
}

} // namespace

bool SaveTaskscopeCommandShots(GanttApplication& application, const QDir& folder)
{
    return SaveOptionsShot(application, folder);
}

// The context menu and the drag over the shown sheet; not called yet, as the
// sheet of the project view does not become the shown page in the shots.
[[maybe_unused]] bool SaveTaskscopeMenuAndDragShots(GanttApplication& application, const QDir& folder)
{
    RuxGanttDisplayApplication& central = *application.Central();
    rux::shell::GanttMainFrame& frame = *application.MainFrame();
    AddinCommand* command = ProjectViewCommand(central);
    if (command == nullptr)
        return Fail("command is not on the tool bar");
    frame.SendCommand(static_cast<UINT>(command->Id()));
    Settle();
    CComPtr<IGrid> sheet = ProjectViewSheet(central);
    if (!sheet)
        return Fail("command made no sheet");
    sheet->put_Active(VARIANT_TRUE);
    Settle();
    HWND sheetWindow = FindDescendantByClass(frame.Handle(), L"SPR32AU70_SpreadSheet");
    if (sheetWindow == nullptr)
        return Fail("sheet is not shown");

    MenuShot menu(frame.Window(), folder);
    {
        rux::menus::ScopedPopupMenuDriver driver(menu);
        SendMessageW(sheetWindow, WM_RBUTTONDOWN, MK_RBUTTON, RowPoint(*sheet, 2));
        SendMessageW(sheetWindow, WM_RBUTTONUP, 0, RowPoint(*sheet, 2));
        Settle();
    }
    bool ok = menu.saved || Fail("menu did not open");

    // Ctrl held, row 2 dragged over row 4; Ctrl let go before the button, so nothing moves.
    rux::win::InputState& input = rux::win::InputState::Instance();
    input.SetKeyDown(VK_CONTROL, true);
    SendMessageW(sheetWindow, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, RowPoint(*sheet, 2));
    SendMessageW(sheetWindow, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, RowPoint(*sheet, 4));
    Settle();
    ok = Save(Shot(frame.Window()), folder, "project-view-drag.png") && ok;
    input.SetKeyDown(VK_CONTROL, false);
    SendMessageW(sheetWindow, WM_MOUSEMOVE, MK_LBUTTON, RowPoint(*sheet, 5));
    SendMessageW(sheetWindow, WM_LBUTTONUP, 0, RowPoint(*sheet, 5));
    Settle();

    ok = SaveOptionsShot(application, folder) && ok;
    if (IGanttChartControl* chart = central.ChartControl())
        chart->put_CurrentView(gcTasksView);
    Settle();
    return ok;
}
