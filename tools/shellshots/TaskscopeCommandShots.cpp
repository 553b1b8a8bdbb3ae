#include "tools/shellshots/TaskscopeCommandShots.h"
#include "tools/pictures/Pictures.h"
#include "tools/shellshots/TaskscopeShotHelpers.h"

#include "app/options/parameters/ParametersSheet.h"
#include "app/shell/GanttApplication.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/frame/GanttMainFrame.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/menus/PopupMenu.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/InputState.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/windows/ScrollBarApi.h"
#include "platform/win/windows/WindowApi.h"

#include <QMenu>

#include <cstdio>
#include <string>

namespace {

using rux::shell::GanttApplication;
using rux::shell::RuxGanttDisplayApplication;
using taskscopeshots::CellPoint;
using taskscopeshots::Fail;

std::wstring Translated(RuxGanttDisplayApplication& central, const wchar_t* key)
{
    CComBSTR text;
    central.TranslateString(CComBSTR(key), &text);
    return text.m_str ? std::wstring(text.m_str) : std::wstring();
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

// The context menu of a row, and a row dragged with Ctrl held over another one.
bool SaveMenuAndDragShots(GanttApplication& application, const QDir& folder)
{
    rux::shell::GanttMainFrame& frame = *application.MainFrame();
    CComPtr<IGrid> sheet = taskscopeshots::ShowProjectView(application);
    if (!sheet)
        return false;
    HWND sheetWindow = taskscopeshots::ShownSheetWindow(frame.Handle());
    if (sheetWindow == nullptr)
        return Fail("sheet is not shown");
    LONG nameCol = 1;
    sheet->GetColFromID(CComBSTR(L"Task Name"), &nameCol);
    // The pictures before may have left the sheet scrolled: it is scrolled back to its first column and row,
    // as the user would with the scroll bars.
    SendMessageW(sheetWindow, WM_HSCROLL, SB_LEFT, 0);
    SendMessageW(sheetWindow, WM_VSCROLL, SB_TOP, 0);
    Settle();
    LONG x = 0, y = 0, width = 0, height = 0;
    if (!sheet->GetCellPos(nameCol, 5, &x, &y, &width, &height))
        return Fail("name cells are not in view");
    // The middle of a row's name cell: a drop there makes the dragged row its subtask.
    auto row = [&](LONG at) { return CellPoint(*sheet, nameCol, at); };

    MenuShot menu(frame.Window(), folder);
    {
        // The menu opens where the pointer is: over the clicked row, as the user's pointer would be.
        const LPARAM at = row(2);
        POINT screen{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
        ClientToScreen(sheetWindow, &screen);
        SetCursorPos(screen.x, screen.y);
        rux::menus::ScopedPopupMenuDriver driver(menu);
        SendMessageW(sheetWindow, WM_RBUTTONDOWN, MK_RBUTTON, row(2));
        SendMessageW(sheetWindow, WM_RBUTTONUP, 0, row(2));
        Settle();
    }
    bool ok = menu.saved || Fail("menu did not open");

    // Ctrl held, row 2 dragged over row 4; Ctrl let go before the button, so nothing moves.
    rux::win::InputState& input = rux::win::InputState::Instance();
    input.SetKeyDown(VK_CONTROL, true);
    SendMessageW(sheetWindow, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, row(2));
    SendMessageW(sheetWindow, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, row(4));
    Settle();
    ok = Save(Shot(frame.Window()), folder, "project-view-drag.png") && ok;
    input.SetKeyDown(VK_CONTROL, false);
    SendMessageW(sheetWindow, WM_MOUSEMOVE, MK_LBUTTON, row(5));
    SendMessageW(sheetWindow, WM_LBUTTONUP, 0, row(5));
    Settle();
    if (IGanttChartControl* chart = application.Central()->ChartControl())
        chart->put_CurrentView(gcTasksView);
    Settle();
    return ok;
}

} // namespace

bool SaveTaskscopeCommandShots(GanttApplication& application, const QDir& folder)
{
    bool ok = SaveMenuAndDragShots(application, folder);
    return SaveOptionsShot(application, folder) && ok;
}
