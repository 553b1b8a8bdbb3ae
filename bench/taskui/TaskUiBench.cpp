// taskui_bench [N]: the task editors over a project of N tasks in
// finish-to-start chains under ten summaries, one resource per task among
// N/10 resources; each step printed as "<step> <N> <milliseconds>":
//   sheet_load_all     the task properties sheet's loading with all N selected;
//   sheet_apply_all    OK with one changed field (the priority) over all N, in
//                      one transaction as the command runs it;
//   predecessors_open  the Predecessors page built for a task in the middle
//                      of a chain and the task list of its new row opened.
// Runs in a registry of its own with the chart library, the spreadsheet, the
// XML document adapter and the simple grid registered.

#include "app/shell/GanttApplication.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/actions/TaskActions.h"
#include "app/taskui/sheet/TaskPropertiesSheet.h"
#include "bench/support/BenchModules.h"

#include "platform/base/TypedHandles.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/services/DialogServices.h"
#include "platform/win/windows/Window.h"
#include "platform/win/windows/WindowApi.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using namespace rux::shell;
using rux::taskui::TaskPropertiesSheet;
using Clock = std::chrono::steady_clock;

constexpr int kChains = 10;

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

// Ten summaries, each over a chain of N/10 tasks. The first row of the first
// chain is linked into the middle of its chain, so the task in the middle of a
// chain is the first task on screen.
void BuildProject(RuxGanttDisplayApplication& central, long count)
{
    IGanttChartControl* chart = central.ChartControl();
    CComPtr<ITaskTree> tree;
    CComPtr<IResources> resources;
    central.get_TaskTree(&tree);
    chart->get_Resources(&resources);
    chart->SetRedrawTree(VARIANT_FALSE);
    tree->put_AutocorrectTaskDates(VARIANT_FALSE);
    std::vector<CComPtr<IResource>> pool;
    for (long index = 0; index < std::max(1L, count / 10); ++index) {
        CComPtr<IResource> resource;
        resources->Add(CComBSTR((L"Resource " + std::to_wstring(index + 1)).c_str()), &resource);
        pool.push_back(resource);
    }
    const long perChain = std::max(2L, count / kChains);
    long made = 0;
    for (int chain = 0; chain < kChains; ++chain) {
        CComPtr<ITask> summary;
        tree->AddTask(0, -1, CComBSTR((L"Chain " + std::to_wstring(chain + 1)).c_str()), &summary);
        LONG summaryId = 0;
        summary->get_ID(&summaryId);
        std::vector<LONG> ids;
        for (long index = 0; index < perChain; ++index, ++made) {
            CComPtr<ITask> task;
            tree->AddTask(summaryId, -1, CComBSTR((L"Task " + std::to_wstring(made + 1)).c_str()), &task);
            task->put_StartDate(46076 + index);
            task->put_Duration(1.0 / 3);
            LONG id = 0;
            task->get_ID(&id);
            ids.push_back(id);
            CComPtr<ITaskResources> assignments;
            CComPtr<ITaskResource> assignment;
            task->get_Resources(&assignments);
            assignments->Add(pool[size_t(made) % pool.size()], &assignment);
        }
        // Chain order: rows 1 .. half, then row 0, then the rest.
        std::vector<LONG> order(ids.begin() + 1, ids.begin() + 1 + perChain / 2);
        order.push_back(ids.front());
        order.insert(order.end(), ids.begin() + 1 + perChain / 2, ids.end());
        for (size_t index = 1; index < order.size(); ++index)
            tree->DependencyLink(order[index - 1], order[index], dtFinishToStart);
    }
    tree->put_AutocorrectTaskDates(VARIANT_TRUE);
    chart->SetRedrawTree(VARIANT_TRUE);
    chart->ClearUndoRedo();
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
        const auto begin = Clock::now();
        sheet.LoadTasks();
        std::printf("sheet_load_all %ld %.1f\n", count, Milliseconds(begin));
    }
    chart->BeginTransaction(CComBSTR(L"ucModifyTask"));
    TaskPropertiesSheet sheet(&TaskActions::GetTaskEndDate);
    sheet.SetDocument(chart);
    Clock::time_point begin;
    rux::dialogs::ScopedModalRunner runner([&](QWidget&) {
        auto* list = sheet.General().ItemAs<QComboBox>(rux::taskui::TaskGeneralPage::kPriorityId);
        list->setCurrentIndex(3);
        sheet.General().SendCommand(rux::taskui::TaskGeneralPage::kPriorityId, CBN_SELCHANGE);
        begin = Clock::now();
        sheet.Sheet().PressOK();
    });
    sheet.DoModalAndApply();
    chart->EndTransaction();
    std::printf("sheet_apply_all %ld %.1f\n", count, Milliseconds(begin));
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
        const auto begin = Clock::now();
        sheet.Sheet().SetActivePage(1);
        ISimpleGridControl* grid = sheet.Predecessors().Grid();
        LONG rows = 0;
        grid->get_RowCount(&rows);
        grid->put_SelectedRow(rows - 1);
        grid->put_SelectedCol(1);
        grid->OpenEditor();
        elapsed = Milliseconds(begin);
        grid->CloseEditor(VARIANT_FALSE);
        sheet.Sheet().PressCancel();
    });
    sheet.DoModalAndApply();
    // The task's own summary and the half of its chain that follows it are not offered.
    const long perChain = std::max(2L, count / kChains);
    if (long(sheet.Predecessors().Candidates().size()) > count + kChains - perChain / 2 - 1)
        std::fprintf(stderr, "taskui_bench: the chain's followers were offered\n");
    std::printf("predecessors_open %ld %.1f\n", count, elapsed);
}

} // namespace

int main(int argc, char** argv)
{
    const long count = argc > 1 ? std::atol(argv[1]) : 100000;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "rux-taskui-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "registry");
    setenv("RUX_REGISTRY_DIR", (folder / "registry").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QApplication qt(qtArgc, argv);
    for (const char* module : {"libruxspread.so", "RuxGanttChartControl.so", "RuxXmlAdapter.so", "RuxSimpleGrid.so"})
        RegisterModuleBeside(argv[0], module);
    Answers answers;
    rux::win::ScopedDialogProvider scoped(answers);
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
        BuildProject(central, count);
        Settle();
        IGanttChartControl* chart = central.ChartControl();
        SheetSteps(chart, count);
        PredecessorsStep(chart, count);
        central.put_IsModified(VARIANT_FALSE);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
