/*
 * Selects tasks by sending mouse messages to the tree, then pictures the task pane over them and
 * the start date dialog. SelectLeafTasks does the clicking and is shared with other pictures;
 * SaveTaskPaneShots reads the resulting selection from the panes controller, gives its tasks
 * differing priorities and takes those changes back through the chart's undo before it turns to
 * the dialog.
 */
#include "tools/shellshots/TaskPaneShots.h"
#include "tools/pictures/Pictures.h"

#include "app/shell/GanttApplication.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/commands/ShellCommandIds.h"
#include "app/taskui/pane/TaskPanesController.h"
#include "app/taskui/startdate/ProjectStartDateDialog.h"

#include "platform/frame/PaneDocking.h"
#include "platform/win/windows/WinMessages.h"
#include "platform/win/windows/WindowApi.h"

using namespace rux::shell;

// Clicks the rows of the first tasks that have no subtasks, the first alone and the rest with Ctrl.
void SelectLeafTasks(IGanttChartControl& chart, ITaskTree& tree, int wanted)
{
    LONG window = 0;
    chart.get_Hwnd(&window);
    HWND treeWindow = FindDescendantByClass(HandleFromLong<HWND>(window), L"Rux Tree Control");
    CComPtr<IEnumTasks> tasks;
    LONG count = 0;
    if (!treeWindow || FAILED(tree.EnumTasks(&tasks)) || !tasks || FAILED(tasks->get_Count(&count)))
        return;
    int clicked = 0;
    // Counts clicks and not tasks visited, so groups and rows without bounds do not use up the
    // wanted number; fewer are selected when the tasks run out.
    for (LONG index = 0; index < count && clicked < wanted; ++index) {
        CComPtr<ITask> task;
        VARIANT_BOOL summary = VARIANT_FALSE;
        LONG top = 0, bottom = 0;
        // Compared with S_OK and not tested with SUCCEEDED, so a success code such as S_FALSE also
        // skips the task.
        if (FAILED(tasks->Item(index, &task)) || !task || FAILED(task->get_HasSubtasks(&summary)) || summary ||
            chart.GetTaskTreeItemBounds(task, &top, &bottom) != S_OK)
            continue;
        constexpr LONG kHeaderHeight = 16;
        // The bounds do not include the header, so its height is added to the row's middle: bounds
        // of 20 and 40 give 16 + 30 = 46.
        const LPARAM point = MAKELPARAM(WORD(60), WORD(kHeaderHeight + (top + bottom) / 2));
        // The first click comes without Ctrl and so replaces an earlier selection; the later ones
        // add to it.
        SendMessageW(treeWindow, WM_LBUTTONDOWN, MK_LBUTTON | (clicked ? MK_CONTROL : 0), point);
        SendMessageW(treeWindow, WM_LBUTTONUP, 0, point);
        ++clicked;
    }
    Settle();
}

bool SaveTaskPaneShots(GanttApplication& application, const QDir& folder)
{
    GanttMainFrame& frame = *application.MainFrame();
    IGanttChartControl* chart = application.Central()->ChartControl();
    CComPtr<ITaskTree> tree;
    application.Central()->get_TaskTree(&tree);
    if (!chart || !tree)
        return false;
    // Three tasks whose priorities differ: the pane shows a blank priority.
    SelectLeafTasks(*chart, *tree, 3);
    const auto& selection = rux::pane::TaskPanesController::Instance().Selection();
    // Three selected tasks get the values 3, 4 and 5, so no two agree.
    for (size_t index = 0; index < selection.size(); ++index)
        selection[index]->put_Priority(static_cast<RuxPriority>(3 + index));
    frame.Window().Panes().ShowPane(kTaskInfoPane, true);
    frame.Window().Panes().SetAutoHide(kTaskInfoPane, false);
    Settle();
    bool ok = Save(Shot(frame.Window()), folder, "task-info-pane.png");
    frame.Window().Panes().SetAutoHide(kTaskInfoPane, true);
    // One undo step for each priority set above, so no other edit may come between the loop and
    // this call.
    chart->Undo(static_cast<LONG>(selection.size()));

    rux::startdate::ProjectStartDateDialog dialog;
    DATE start = 0, end = 0;
    // If the chart gives no dates, the dialog keeps the date it starts with and is still pictured.
    if (SUCCEEDED(chart->get_ProjectStartEndDate(&start, &end)))
        dialog.SetDate(start);
    // Created without a modal loop, so the code goes on to take the picture and must destroy the
    // window itself.
    if (dialog.Create(&frame.Window())) {
        Settle();
        ok = Save(dialog.Window()->grab(), folder, "start-date-dialog.png") && ok;
        dialog.DestroyWindow();
    } else {
        ok = false;
    }
    return ok;
}
