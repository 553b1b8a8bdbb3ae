// taskui_pane_bench [N]: the task information pane over a project of N tasks
// in finish-to-start chains of 100 under summaries (the last task of each
// summary leads to the first of the next), one resource per task among N/10
// resources. Each step printed as "<step> <N> <milliseconds>":
//   pane_refresh_one       the panes reloaded for one selected task, all properties;
//   pane_refresh_all       the same with all N tasks selected;
//   pane_set_priority_all  one priority for all N selected tasks, one undo step,
//                          until the panes show it;
//   date_change_selected   a date change of the first task that moves the N
//                          chained tasks, all of them selected and the pane shown.
// Runs in a registry of its own with the chart library, the spreadsheet and
// the XML document adapter registered.

#include "app/shell/GanttApplication.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/commands/ShellCommandIds.h"
#include "app/taskui/pane/TaskEdits.h"
#include "app/taskui/pane/TaskPanesController.h"
#include "bench/support/BenchModules.h"

#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/frame/MainFrame.h"
#include "platform/frame/PaneDocking.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/messages/InputState.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/services/DialogServices.h"
#include "platform/win/windows/WinMessages.h"
#include "platform/win/windows/WindowApi.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace rux::shell;
using rux::pane::TaskPanesController;
using Clock = std::chrono::steady_clock;

constexpr long kChainLength = 100;

double Milliseconds(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

class Answers : public rux::win::IDialogProvider {
public:
    int ShowMessageBox(const rux::win::MessageBoxRequest&) override { return IDNO; }
    rux::win::FileDialogAnswer ShowFileDialog(const rux::win::FileDialogRequest&) override { return {}; }
};

// The project of the bench; the first task of the chain.
CComPtr<ITask> BuildProject(RuxGanttDisplayApplication& central, long count)
{
    IGanttChartControl* chart = central.ChartControl();
    CComPtr<ITaskTree> tree;
    CComPtr<IResources> resources;
    central.get_TaskTree(&tree);
    central.get_Resources(&resources);
    chart->SetRedrawTree(VARIANT_FALSE);
    const long resourceCount = std::max(1L, count / 10);
    std::vector<CComPtr<IResource>> people(static_cast<size_t>(resourceCount));
    for (long index = 0; index < resourceCount; ++index)
        resources->Add(CComBSTR((L"Resource " + std::to_wstring(index + 1)).c_str()), &people[size_t(index)]);
    const DATE start = 46076;
    CComPtr<ITask> first, summary;
    LONG previous = 0, summaryId = 0;
    for (long index = 0; index < count; ++index) {
        if (index % kChainLength == 0) {
            summary.Release();
            tree->AddTask(0, -1, CComBSTR((L"Phase " + std::to_wstring(index / kChainLength + 1)).c_str()), &summary);
            summary->get_ID(&summaryId);
        }
        CComPtr<ITask> task;
        tree->AddTask(summaryId, -1, CComBSTR((L"Task " + std::to_wstring(index + 1)).c_str()), &task);
        task->put_StartDate(start + index);
        task->put_Duration(8.0 / 24);
        CComPtr<ITaskResources> assignments;
        CComPtr<ITaskResource> assignment;
        task->get_Resources(&assignments);
        assignments->Add(people[size_t(index % resourceCount)], &assignment);
        LONG id = 0;
        task->get_ID(&id);
        if (previous != 0)
            tree->DependencyLink(previous, id, dtFinishToStart);
        previous = id;
        if (!first)
            first = task;
    }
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

// Ctrl+A in the task tree.
void SelectAll(IGanttChartControl* chart)
{
    rux::win::InputState::Instance().SetKeyDown(VK_CONTROL, true);
    SendMessageW(TreeWindow(chart), WM_KEYDOWN, 'A', 0);
    rux::win::InputState::Instance().SetKeyDown(VK_CONTROL, false);
    Settle();
}

} // namespace

int main(int argc, char** argv)
{
    const long count = argc > 1 ? std::atol(argv[1]) : 100000;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "rux-taskpane-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "registry");
    setenv("RUX_REGISTRY_DIR", (folder / "registry").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QApplication qt(qtArgc, argv);
    for (const char* module : {"libruxspread.so", "RuxGanttChartControl.so", "RuxXmlAdapter.so"})
        RegisterModuleBeside(argv[0], module);
    Answers answers;
    rux::win::ScopedDialogProvider scoped(answers);
    // The start dialog and any other modal dialog are closed at once.
    rux::dialogs::ScopedModalRunner closed([](QWidget& window) {
        if (rux::dialogs::Dialog* dialog = rux::dialogs::DialogOf(&window))
            dialog->PressEscape();
    });

    GanttApplication application;
    if (!application.InitInstance(CommandLine{}))
        return 1;
    Settle();
    RuxGanttDisplayApplication& central = *application.Central();
    IGanttChartControl* chart = central.ChartControl();
    CComPtr<ITaskTree> tree;
    central.get_TaskTree(&tree);
    tree->DeleteAllTasks();
    CComPtr<ITask> first = BuildProject(central, count);
    // The pane shown and pinned, as the user has it open.
    application.MainFrame()->Window().Panes().ShowPane(kTaskInfoPane, true);
    application.MainFrame()->Window().Panes().SetAutoHide(kTaskInfoPane, false);
    Settle();
    TaskPanesController& panes = TaskPanesController::Instance();

    SelectRow(chart, first);
    auto begin = Clock::now();
    panes.UpdateTaskPanes(first, tpAll, false);
    std::printf("pane_refresh_one %ld %.2f\n", count, Milliseconds(begin));

    SelectAll(chart);
    begin = Clock::now();
    panes.UpdateTaskPanes(first, tpAll, false);
    std::printf("pane_refresh_all %ld %.1f\n", count, Milliseconds(begin));
    const size_t selected = panes.Selection().size();

    begin = Clock::now();
    rux::pane::TaskEdits(chart, panes.Selection()).SetPriority(pr3);
    Settle();
    std::printf("pane_set_priority_all %ld %.1f\n", count, Milliseconds(begin));
    LONG steps = 0;
    chart->get_CountUndoActions(&steps);

    tree->put_AutocorrectTaskDates(VARIANT_TRUE);
    DATE end = 0, moved = 0;
    first->get_EndDate(&end);
    begin = Clock::now();
    first->put_EndDate(end + 7);
    Settle();
    std::printf("date_change_selected %ld %.1f\n", count, Milliseconds(begin));
    first->get_EndDate(&moved);
    std::fprintf(stderr, "selected %zu of %ld tasks; %ld undo step(s) after the priority; first end %g to %g\n",
                 selected, count, long(steps), end, moved);

    application.OnAppExit();
    application.ExitInstance();
    std::filesystem::remove_all(folder);
    return 0;
}
