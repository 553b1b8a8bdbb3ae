// taskui_bench [N]: the task editors and the task information pane over a
// project of N tasks (100,000 when no size is given) in finish-to-start chains
// under summaries, one resource per task among N/10 resources; each step
// printed as "<step> <N> <milliseconds>":
//   sheet_load_all         the task properties sheet's loading with all N selected;
//   sheet_apply_all        OK with one changed field (the priority) over all N, in
//                          one transaction as the command runs it;
//   predecessors_open      the Predecessors page built for a task in the middle
//                          of a chain and the task list of its new row opened;
//   pane_refresh_one       the panes reloaded for one selected task, all properties;
//   pane_refresh_all       the same with all N tasks selected;
//   pane_set_priority_all  one priority for all N selected tasks, one undo step,
//                          until the panes show it;
//   date_change_selected   a date change of the first task that moves the N
//                          chained tasks, all of them selected and the pane shown.
// The sheet steps run on ten summaries, each over a chain of N/10 tasks; the
// pane steps on the project made again as one chain through summaries of 100.
// Runs in a registry of its own with the chart library, the spreadsheet, the
// XML document adapter and the simple grid registered.

#include "app/shell/GanttApplication.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/actions/TaskActions.h"
#include "app/shell/commands/ShellCommandIds.h"
#include "app/taskui/pane/TaskEdits.h"
#include "app/taskui/pane/TaskPanesController.h"
#include "app/taskui/sheet/TaskPropertiesSheet.h"
#include "bench/support/BenchProgram.h"
#include "bench/support/BenchTiming.h"

#include "platform/base/TypedHandles.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/frame/MainFrame.h"
#include "platform/frame/PaneDocking.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/services/DialogServices.h"
#include "platform/win/windows/Window.h"
#include "platform/win/windows/WindowApi.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace rux::shell;
using rux::pane::TaskPanesController;
using rux::taskui::TaskPropertiesSheet;

constexpr int kChains = 10;
constexpr long kPaneChainLength = 100;

// How the tasks are chained under their summaries.
struct ChainLayout {
    long tasks = 0;                // in all
    long perSummary = 0;           // tasks under each summary
    bool throughSummaries = false; // the last task of a summary leads to the first of the next
    bool firstInMiddle = false;    // each summary's first row is linked into the middle of its chain
};

// The ten chains of the sheet steps. The first row of the first chain is
// linked into the middle of its chain, so the task in the middle of a chain is
// the first task on screen.
ChainLayout SheetLayout(long count)
{
    const long perChain = std::max(2L, count / kChains);
    return {kChains * perChain, perChain, false, true};
}

// The pane steps' one chain of N tasks through summaries of 100.
ChainLayout PaneLayout(long count)
{
    return {count, kPaneChainLength, true, false};
}

// Links one summary's tasks; with firstInMiddle rows 1 .. half, then row 0, then the rest.
void LinkChain(ITaskTree* tree, const std::vector<LONG>& ids, bool firstInMiddle)
{
    std::vector<LONG> order = ids;
    if (firstInMiddle && ids.size() > 1) {
        order.assign(ids.begin() + 1, ids.begin() + 1 + long(ids.size()) / 2);
        order.push_back(ids.front());
        order.insert(order.end(), ids.begin() + 1 + long(ids.size()) / 2, ids.end());
    }
    for (size_t index = 1; index < order.size(); ++index)
        tree->DependencyLink(order[index - 1], order[index], dtFinishToStart);
}

// Makes the project of the layout, one resource per task among N/10 resources
// (N the number of tasks asked for), each task a day after the one before it
// in its chain; returns the first task.
CComPtr<ITask> BuildProject(RuxGanttDisplayApplication& central, long count, const ChainLayout& layout)
{
    IGanttChartControl* chart = central.ChartControl();
    CComPtr<ITaskTree> tree;
    CComPtr<IResources> resources;
    central.get_TaskTree(&tree);
    chart->get_Resources(&resources);
    chart->SetRedrawTree(VARIANT_FALSE);
    tree->put_AutocorrectTaskDates(VARIANT_FALSE);
    std::vector<CComPtr<IResource>> pool(size_t(std::max(1L, count / 10)));
    for (size_t index = 0; index < pool.size(); ++index)
        resources->Add(CComBSTR((L"Resource " + std::to_wstring(index + 1)).c_str()), &pool[index]);
    CComPtr<ITask> first;
    LONG lastOfSummary = 0;
    for (long made = 0; made < layout.tasks;) {
        CComPtr<ITask> summary;
        tree->AddTask(0, -1, CComBSTR((L"Chain " + std::to_wstring(made / layout.perSummary + 1)).c_str()), &summary);
        LONG summaryId = 0;
        summary->get_ID(&summaryId);
        std::vector<LONG> ids;
        for (long index = 0; index < layout.perSummary && made < layout.tasks; ++index, ++made) {
            CComPtr<ITask> task;
            tree->AddTask(summaryId, -1, CComBSTR((L"Task " + std::to_wstring(made + 1)).c_str()), &task);
            task->put_StartDate(46076 + (layout.throughSummaries ? made : index));
            task->put_Duration(1.0 / 3);
            LONG id = 0;
            task->get_ID(&id);
            ids.push_back(id);
            CComPtr<ITaskResources> assignments;
            CComPtr<ITaskResource> assignment;
            task->get_Resources(&assignments);
            assignments->Add(pool[size_t(made) % pool.size()], &assignment);
            if (!first)
                first = task;
        }
        LinkChain(tree, ids, layout.firstInMiddle);
        if (layout.throughSummaries && lastOfSummary != 0)
            tree->DependencyLink(lastOfSummary, ids.front(), dtFinishToStart);
        lastOfSummary = ids.back();
    }
    tree->put_AutocorrectTaskDates(VARIANT_TRUE);
    chart->SetRedrawTree(VARIANT_TRUE);
    chart->ClearUndoRedo();
    return first;
}

HWND TreeWindow(IGanttChartControl* chart)
{
    LONG window = 0;
    chart->get_Hwnd(&window);
    return FindDescendantByClass(HandleFromLong<HWND>(window), L"Rux Tree Control");
}

void PressKey(IGanttChartControl* chart, int key, Qt::KeyboardModifiers modifiers, const QString& text = {})
{
    auto window = rux::win::FindWindowObject(TreeWindow(chart));
    if (!window || !window->client)
        return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(window->client.data(), &press);
    Settle();
}

// Ctrl+A in the task tree, as the user selects every task.
void SelectAll(IGanttChartControl* chart)
{
    PressKey(chart, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
}

// Home brings the first row into view; a click selects the first row under the first summary.
void SelectMiddleOfChain(IGanttChartControl* chart)
{
    PressKey(chart, Qt::Key_Home, Qt::NoModifier);
    const HWND tree = TreeWindow(chart);
    const LPARAM point = MAKELPARAM(WORD(60), WORD(16 + 18 + 9));
    SendMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(tree, WM_LBUTTONUP, 0, point);
    Settle();
}

LONG SelectedCount(IGanttChartControl* chart)
{
    CComPtr<ITaskTree> tree;
    CComPtr<IEnumTasks> tasks;
    LONG count = 0;
    chart->get_TaskTree(&tree);
    tree->EnumSelectedTasks(VARIANT_FALSE, VARIANT_FALSE, &tasks);
    if (tasks)
        tasks->get_Count(&count);
    return count;
}

void SheetSteps(IGanttChartControl* chart, long count)
{
    SelectAll(chart);
    if (SelectedCount(chart) < count)
        std::fprintf(stderr, "taskui_bench: only %ld tasks selected\n", long(SelectedCount(chart)));
    {
        TaskPropertiesSheet sheet(&TaskActions::GetTaskEndDate);
        sheet.SetDocument(chart);
        TimeStep("sheet_load_all", count, 1, [&] { sheet.LoadTasks(); });
    }
    chart->BeginTransaction(CComBSTR(L"ucModifyTask"));
    TaskPropertiesSheet sheet(&TaskActions::GetTaskEndDate);
    sheet.SetDocument(chart);
    BenchClock::time_point begin;
    rux::dialogs::ScopedModalRunner runner([&](QWidget&) {
        auto* list = sheet.General().ItemAs<QComboBox>(rux::taskui::TaskGeneralPage::kPriorityId);
        list->setCurrentIndex(3);
        sheet.General().SendCommand(rux::taskui::TaskGeneralPage::kPriorityId, CBN_SELCHANGE);
        begin = BenchClock::now();
        sheet.Sheet().PressOK();
    });
    sheet.DoModalAndApply();
    chart->EndTransaction();
    PrintStep("sheet_apply_all", count, MillisecondsSince(begin), 1);
    // Index 3 of the several-task list (blank, none, 1, 2) is priority 2.
    CComPtr<ITaskTree> tree;
    CComPtr<IEnumTasks> tasks;
    CComPtr<ITask> last;
    RuxPriority priority = prNone;
    chart->get_TaskTree(&tree);
    tree->EnumSelectedTasks(VARIANT_FALSE, VARIANT_FALSE, &tasks);
    if (tasks && SUCCEEDED(tasks->Item(sheet.Count() - 1, &last)) && last)
        last->get_Priority(&priority);
    if (priority != pr2)
        std::fprintf(stderr, "taskui_bench: the priority was not written\n");
}

void PredecessorsStep(IGanttChartControl* chart, long count)
{
    SelectMiddleOfChain(chart);
    TaskPropertiesSheet sheet(&TaskActions::GetTaskEndDate);
    sheet.SetDocument(chart);
    double elapsed = 0;
    rux::dialogs::ScopedModalRunner runner([&](QWidget&) {
        const auto begin = BenchClock::now();
        sheet.Sheet().SetActivePage(1);
        ISimpleGridControl* grid = sheet.Predecessors().Grid();
        LONG rows = 0;
        grid->get_RowCount(&rows);
        grid->put_SelectedRow(rows - 1);
        grid->put_SelectedCol(1);
        grid->OpenEditor();
        elapsed = MillisecondsSince(begin);
        grid->CloseEditor(VARIANT_FALSE);
        sheet.Sheet().PressCancel();
    });
    sheet.DoModalAndApply();
    // The task's own summary and the half of its chain that follows it are not offered.
    const long perChain = std::max(2L, count / kChains);
    if (long(sheet.Predecessors().Candidates().size()) > count + kChains - perChain / 2 - 1)
        std::fprintf(stderr, "taskui_bench: the chain's followers were offered\n");
    PrintStep("predecessors_open", count, elapsed, 1);
}

// Clicks the task's row, as the user selects it.
void SelectRow(IGanttChartControl* chart, ITask* task)
{
    LONG top = 0, bottom = 0;
    chart->GetTaskTreeItemBounds(task, &top, &bottom);
    constexpr LONG kHeaderHeight = 16;
    const LPARAM point = MAKELPARAM(WORD(60), WORD(kHeaderHeight + (top + bottom) / 2));
    SendMessageW(TreeWindow(chart), WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(TreeWindow(chart), WM_LBUTTONUP, 0, point);
    Settle();
}

// The pane steps, on the project made again as one chain through summaries of 100.
void PaneSteps(GanttApplication& application, long count)
{
    // Any modal dialog is closed at once.
    rux::dialogs::ScopedModalRunner closed([](QWidget& window) {
        if (rux::dialogs::Dialog* dialog = rux::dialogs::DialogOf(&window))
            dialog->PressEscape();
    });
    RuxGanttDisplayApplication& central = *application.Central();
    IGanttChartControl* chart = central.ChartControl();
    CComPtr<ITaskTree> tree;
    CComPtr<IResources> resources;
    central.get_TaskTree(&tree);
    chart->get_Resources(&resources);
    tree->DeleteAllTasks();
    resources->DeleteAll();
    CComPtr<ITask> first = BuildProject(central, count, PaneLayout(count));
    // The pane shown and pinned, as the user has it open.
    application.MainFrame()->Window().Panes().ShowPane(kTaskInfoPane, true);
    application.MainFrame()->Window().Panes().SetAutoHide(kTaskInfoPane, false);
    Settle();
    TaskPanesController& panes = TaskPanesController::Instance();

    SelectRow(chart, first);
    TimeStep("pane_refresh_one", count, 2, [&] { panes.UpdateTaskPanes(first, tpAll, false); });
    SelectAll(chart);
    TimeStep("pane_refresh_all", count, 1, [&] { panes.UpdateTaskPanes(first, tpAll, false); });
    const size_t selected = panes.Selection().size();
    TimeStep("pane_set_priority_all", count, 1, [&] {
        rux::pane::TaskEdits(chart, panes.Selection()).SetPriority(pr3);
        Settle();
    });
    LONG steps = 0;
    chart->get_CountUndoActions(&steps);

    DATE end = 0, moved = 0;
    first->get_EndDate(&end);
    TimeStep("date_change_selected", count, 1, [&] {
        first->put_EndDate(end + 7);
        Settle();
    });
    first->get_EndDate(&moved);
    std::fprintf(stderr, "selected %zu of %ld tasks; %ld undo step(s) after the priority; first end %g to %g\n",
                 selected, count, long(steps), end, moved);
}

} // namespace

int main(int argc, char** argv)
{
    const long count = BenchSize(argc, argv, 100000);
    BenchProgram program(argv, "rux-taskui-bench",
                         {"libruxspread.so", "RuxGanttChartControl.so", "RuxXmlAdapter.so", "RuxSimpleGrid.so"}, IDNO);
    {
        // The sample project opens a document; its tasks make way for the bench's.
        GanttApplication application;
        CommandLine line;
        line.fileName = (std::filesystem::path(RUX_SOURCE_DIR) / "resources/Samples/Office move.rux3").wstring();
        if (!application.InitInstance(line))
            return 1;
        RuxGanttDisplayApplication& central = *application.Central();
        Settle();
        CComPtr<ITaskTree> tree;
        central.get_TaskTree(&tree);
        tree->DeleteAllTasks();
        BuildProject(central, count, SheetLayout(count));
        Settle();
        IGanttChartControl* chart = central.ChartControl();
        SheetSteps(chart, count);
        PredecessorsStep(chart, count);
        PaneSteps(application, count);
        central.put_IsModified(VARIANT_FALSE);
        application.OnAppExit();
        application.ExitInstance();
    }
    return 0;
}
