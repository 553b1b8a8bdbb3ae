/*
 * Selects a task by a simulated click in the tree, opens its property sheet and photographs two
 * pages of it. The click comes first because the properties command is given no task of its own. A
 * modal runner is set up next, and its callback then works on the sheet the command opens: it
 * takes both pictures and presses Cancel. The two flags it sets are read once the command has
 * returned.
 */
#include "tools/shellshots/TaskSheetShots.h"
#include "tools/pictures/Pictures.h"

#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/taskui/sheet/TaskPredecessorsPage.h"

#include "platform/base/TypedHandles.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/PropertySheet.h"
#include "platform/host/HostedControlWidget.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/windows/WindowApi.h"

namespace {

// Clicks the task's row in the task tree, as the user selects it.
bool ClickTask(IGanttChartControl& chart, ITaskTree& tree, const wchar_t* name)
{
    CComPtr<IEnumTasks> tasks;
    LONG count = 0;
    tree.EnumTasks(&tasks);
    if (tasks)
        tasks->get_Count(&count);
    // Items count from 0 here. With no enumerator the count stays 0, so the loop is skipped and
    // the answer is false; of tasks with equal names the first one is clicked.
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> task;
        CComBSTR text;
        tasks->Item(index, &task);
        if (!task || FAILED(task->get_Name(&text)) || !text.m_str || std::wstring(text.m_str) != name)
            continue;
        LONG top = 0, bottom = 0, window = 0;
        chart.GetTaskTreeItemBounds(task, &top, &bottom);
        chart.get_Hwnd(&window);
        const HWND treeWindow = FindDescendantByClass(HandleFromLong<HWND>(window), L"Rux Tree Control");
        // The click lands halfway down the row: bounds 40 and 60 give y = 16 + 50 = 66.
        const LPARAM point = MAKELPARAM(WORD(60), WORD(16 + (top + bottom) / 2));
        SendMessageW(treeWindow, WM_LBUTTONDOWN, MK_LBUTTON, point);
        SendMessageW(treeWindow, WM_LBUTTONUP, 0, point);
        Settle();
        return true;
    }
    return false;
}

} // namespace

bool SaveTaskSheetShots(rux::shell::RuxGanttDisplayApplication& central, const wchar_t* taskName, const QDir& folder)
{
    IGanttChartControl* chart = central.ChartControl();
    CComPtr<ITaskTree> tree;
    central.get_TaskTree(&tree);
    if (!chart || !tree || !ClickTask(*chart, *tree, taskName))
        return false;
    bool general = false;
    bool predecessors = false;
    // The runner must exist before OnTaskProperties is called, and it captures the flags by
    // reference, so both are declared ahead of it.
    rux::dialogs::ScopedModalRunner runner([&](QWidget& window) {
        rux::dialogs::PropertySheet* sheet = rux::dialogs::PropertySheetOf(&window);
        if (!sheet)
            return;
        window.show();
        Settle();
        general = Save(Shot(window), folder, "task-properties.png");
        if (sheet->SetActivePage(1)) {
            auto* page = dynamic_cast<rux::taskui::TaskPredecessorsPage*>(sheet->Page(1));
            ISimpleGridControl* grid = page ? page->Grid() : nullptr;
            LONG rows = 0;
            if (grid && SUCCEEDED(grid->get_RowCount(&rows)) && rows > 0) {
                // Rows count from 0, so with 3 rows this selects row 2, the last.
                grid->put_SelectedRow(rows - 1);
                grid->put_SelectedCol(1);
                grid->OpenEditor();
            }
            Settle();
            predecessors = Save(Shot(window), folder, "task-predecessors.png");
            if (grid)
                grid->CloseEditor(VARIANT_FALSE);
        }
        sheet->PressCancel();
    });
    central.OnTaskProperties();
    return general && predecessors;
}
