// shell_bench [N]: the main program's steps, each printed as
// "<step> <N> <milliseconds>":
//   startup      start-up to a painted main window on the sample project;
//   open         File > Open of a generated document of N chained tasks;
//   answer       then until the window has handled its pending events,
//                updated its commands and painted;
//   update       one idle pass that brings every visible command up to date;
//   date_change  a date change of the first task that moves the N chained tasks, each
//                move reaching the current adapter and an add-in's sink;
//   start_shift  the project's start moved a week later, every task keeping its
//                working-time distance from it (the chain's links followed);
//   autosave_tick  an autosave tick that copies the changed document;
//   autosave_idle  a tick with nothing to copy, the interval reached;
//   copy_subtree, paste_subtree  Edit > Copy and Edit > Paste of a summary
//                task with 9,999 tasks below it, the paste one undo step;
//   undo_paste, redo_paste  Edit > Undo and Edit > Redo of that paste;
//   paste_wide, paste_chain  the paste of a task block of 15,000 records
//                made by the bench (2.6 MB with their notes): a summary with
//                14,999 subtasks of different dates, and chains of tasks each
//                nested in the one before and ending later than it, each chain
//                as deep as the model's nesting bound allows.
// Runs in a registry of its own with the chart library, the spreadsheet and
// the XML document adapter registered.
//
// shell_bench --startup file N: only the start-up with the document (of N
// tasks) on the command line, from main to a painted window that has handled
// its first input (a click in the task tree): "startup_document N ms", the
// process's peak memory as "startup_document_peak_mb N megabytes", and the
// bench's own registration of the modules, done before the first figure's clock
// starts (an installed program finds them registered), as
// "startup_document_registration N ms"; and the CPU time of the main thread
// over the first figure, as "startup_document_main_cpu N ms", which the
// machine's other load moves less.

#include "app/shell/GanttApplication.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/actions/TaskClipboardStream.h"
#include "app/shell/autosave/AutoSaveService.h"
#include "bench/support/BenchModules.h"
#include "bench/support/BenchProgram.h"
#include "bench/support/BenchTiming.h"
#include "common/files/TaskNestingBound.h"

#include "platform/dispatch/DispatchEventSink.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/services/DialogServices.h"
#include "platform/win/windows/WinMessages.h"
#include "platform/win/windows/WindowApi.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace rux::shell;
using Clock = BenchClock;

// The CPU time the calling thread has used, in milliseconds.
double ThreadCpuMilliseconds()
{
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return used.tv_sec * 1e3 + used.tv_nsec / 1e6;
}

struct UpdateCounter : _IDocumentEventsHandler {
    long updates = 0;
    HRESULT TaskUpdate(LONG, RuxTaskProperty) override
    {
        ++updates;
        return S_OK;
    }
};

void WriteChain(RuxGanttDisplayApplication& central, long count, const std::wstring& path)
{
    IGanttChartControl* chart = central.ChartControl();
    CComPtr<ITaskTree> tree;
    central.get_TaskTree(&tree);
    chart->SetRedrawTree(VARIANT_FALSE);
    LONG previous = 0;
    const DATE start = 46076;
    for (long index = 0; index < count; ++index) {
        CComPtr<ITask> task;
        tree->AddTask(0, -1, CComBSTR((L"Task " + std::to_wstring(index + 1)).c_str()), &task);
        task->put_StartDate(start + index);
        task->put_EndDate(start + index);
        LONG id = 0;
        task->get_ID(&id);
        if (previous != 0)
            tree->DependencyLink(previous, id, dtFinishToStart);
        previous = id;
    }
    chart->SetRedrawTree(VARIANT_TRUE);
    if (FAILED(central.SaveAs(CComBSTR(path.c_str())))) {
        std::fprintf(stderr, "shell_bench: the generated document could not be saved\n");
        std::exit(1);
    }
}

// A summary over 99 summaries of 100 tasks each: 10,000 tasks.
CComPtr<ITask> BuildSubtree(RuxGanttDisplayApplication& central, ITaskTree* tree)
{
    central.ChartControl()->SetRedrawTree(VARIANT_FALSE);
    CComPtr<ITask> summary;
    tree->AddTask(0, -1, CComBSTR(L"Subtree"), &summary);
    LONG summaryId = 0;
    summary->get_ID(&summaryId);
    for (int group = 0; group < 99; ++group) {
        CComPtr<ITask> middle;
        tree->AddTask(summaryId, -1, CComBSTR((L"Group " + std::to_wstring(group + 1)).c_str()), &middle);
        LONG middleId = 0;
        middle->get_ID(&middleId);
        for (int leaf = 0; leaf < 100; ++leaf) {
            CComPtr<ITask> task;
            tree->AddTask(middleId, -1, CComBSTR((L"Leaf " + std::to_wstring(leaf + 1)).c_str()), &task);
            task->put_Notes(CComBSTR(L"Notes that travel with the task"));
        }
    }
    central.ChartControl()->SetRedrawTree(VARIANT_TRUE);
    return summary;
}

void ClickTree(IGanttChartControl* chart, LONG y)
{
    LONG window = 0;
    chart->get_Hwnd(&window);
    HWND treeWindow = FindDescendantByClass(HandleFromLong<HWND>(window), L"Rux Tree Control");
    const LPARAM point = MAKELPARAM(WORD(60), WORD(y));
    SendMessageW(treeWindow, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(treeWindow, WM_LBUTTONUP, 0, point);
}

// Clicks the task's row in the task tree, as the user selects it; true when it is selected.
bool SelectRow(IGanttChartControl* chart, ITask* task)
{
    LONG top = 0, bottom = 0;
    if (chart->GetTaskTreeItemBounds(task, &top, &bottom) != S_OK)
        return false;
    constexpr LONG kHeaderHeight = 16; // the bounds count from below the header row
    ClickTree(chart, kHeaderHeight + (top + bottom) / 2);
    CComPtr<ITask> selected;
    LONG selectedId = 0, taskId = -1;
    if (chart->get_SelectedTask(&selected) == S_OK && selected)
        selected->get_ID(&selectedId);
    task->get_ID(&taskId);
    return selectedId == taskId;
}

int CopyAndPasteSubtree(RuxGanttDisplayApplication& central)
{
    central.Files().CreateDefaultDocument(true);
    Settle();
    CComPtr<ITaskTree> tree;
    central.get_TaskTree(&tree);
    CComPtr<ITask> summary = BuildSubtree(central, tree);
    // Folded, the summary is the tree's one row.
    summary->put_Collapsed(VARIANT_TRUE);
    Settle();
    if (!SelectRow(central.ChartControl(), summary)) {
        std::fprintf(stderr, "shell_bench: the subtree could not be selected\n");
        return 1;
    }
    auto begin = Clock::now();
    if (HRESULT hr = central.Edits().OnEditCopy(); hr != S_OK) {
        std::fprintf(stderr, "shell_bench: the copy failed (0x%08x)\n", unsigned(hr));
        return 1;
    }
    std::printf("copy_subtree 10000 %.1f\n", MillisecondsSince(begin));

    IGanttChartControl* chart = central.ChartControl();
    LONG stepsBefore = 0, stepsAfter = 0, tasksBefore = 0, tasksAfter = 0;
    CComPtr<IEnumTasks> all;
    tree->EnumTasks(&all);
    all->get_Count(&tasksBefore);
    chart->get_CountUndoActions(&stepsBefore);
    ClickTree(chart, 400); // below the last row: nothing selected, the copy goes to the root
    begin = Clock::now();
    const HRESULT pasted = central.Edits().OnEditPaste();
    Settle();
    std::printf("paste_subtree 10000 %.1f\n", MillisecondsSince(begin));
    all.Release();
    tree->EnumTasks(&all);
    all->get_Count(&tasksAfter);
    chart->get_CountUndoActions(&stepsAfter);
    std::fprintf(stderr, "paste: 0x%08x, %ld tasks added, %ld undo steps\n", unsigned(pasted),
                 long(tasksAfter - tasksBefore), long(stepsAfter - stepsBefore));
    if (pasted != S_OK || tasksAfter - tasksBefore != 10000 || stepsAfter - stepsBefore != 1)
        return 1;
    begin = Clock::now();
    const HRESULT undone = central.Edits().OnEditUndo();
    Settle();
    std::printf("undo_paste 10000 %.1f\n", MillisecondsSince(begin));
    begin = Clock::now();
    const HRESULT redone = central.Edits().OnEditRedo();
    Settle();
    std::printf("redo_paste 10000 %.1f\n", MillisecondsSince(begin));
    return undone == S_OK && redone == S_OK ? 0 : 1;
}

// The records of a block: with chained set, each nested in the one before, a new
// chain starting at the top once a chain is as deep as a document may nest;
// else all below the first.
std::vector<std::uint8_t> MakeBlock(int count, bool chained)
{
    std::vector<std::uint8_t> stream;
    const std::wstring notes(60, L'n');
    constexpr int kChainDepth = static_cast<int>(rux::common::kMaxTaskDepth);
    for (int index = 0; index < count; ++index) {
        const int level = index % kChainDepth; // in its chain
        ClipboardTaskRecord record;
        record.id = 500000 + index;
        record.name = L"Pasted " + std::to_wstring(index);
        record.startDate = 46076 + (chained ? 0 : index % 300);
        record.duration = chained ? level + 1 : 1 + index % 5;
        record.endDate = record.startDate + record.duration - 1;
        record.durationUnit = duDay;
        record.notes = notes;
        if (chained)
            record.parentId = level == 0 ? 0 : record.id - 1;
        else
            record.parentId = index == 0 ? 0 : 500000;
        AppendClipboardTask(stream, record);
    }
    AppendClipboardStreamEnd(stream);
    return stream;
}

int PasteBlocks(RuxGanttDisplayApplication& central)
{
    constexpr int kCount = 15000;
    for (const bool chained : {false, true}) {
        central.Files().CreateDefaultDocument(true);
        Settle();
        CComPtr<ITaskTree> tree;
        central.get_TaskTree(&tree);
        const std::vector<std::uint8_t> block = MakeBlock(kCount, chained);
        LONG stepsBefore = 0, stepsAfter = 0, tasksBefore = 0, tasksAfter = 0;
        CComPtr<IEnumTasks> all;
        tree->EnumTasks(&all);
        all->get_Count(&tasksBefore);
        central.ChartControl()->get_CountUndoActions(&stepsBefore);
        ClickTree(central.ChartControl(), 400);
        auto begin = Clock::now();
        const HRESULT pasted = central.Edits().ReadClipboardTasks(block);
        // The paste alone: the window's next events may write an autosave copy of the deep document.
        std::printf("%s %d %.1f\n", chained ? "paste_chain" : "paste_wide", kCount, MillisecondsSince(begin));
        Settle();
        all.Release();
        tree->EnumTasks(&all);
        all->get_Count(&tasksAfter);
        central.ChartControl()->get_CountUndoActions(&stepsAfter);
        std::fprintf(stderr, "paste of %zu bytes: 0x%08x, %ld tasks added, %ld undo steps\n", block.size(),
                     unsigned(pasted), long(tasksAfter - tasksBefore), long(stepsAfter - stepsBefore));
        if (pasted != S_OK || tasksAfter - tasksBefore != kCount || stepsAfter - stepsBefore != 1)
            return 1;
        central.put_IsModified(VARIANT_FALSE);
    }
    return 0;
}

// Start-up with the document on the command line, up to the window's answer to a first click.
int StartWithDocument(const std::filesystem::path& document, long count, Clock::time_point begin, double registration,
                      double cpuAtStart)
{
    GanttApplication application;
    CommandLine line;
    line.fileName = document.wstring();
    if (!application.InitInstance(line))
        return 1;
    Settle();
    ClickTree(application.Central()->ChartControl(), 40);
    Settle();
    application.MainFrame()->Window().RunIdleUpdate();
    application.MainFrame()->Window().grab();
    std::printf("startup_document %ld %.1f\n", count, MillisecondsSince(begin));
    std::printf("startup_document_peak_mb %ld %.1f\n", count, PeakMegabytes());
    std::printf("startup_document_registration %ld %.1f\n", count, registration);
    std::printf("startup_document_main_cpu %ld %.1f\n", count, ThreadCpuMilliseconds() - cpuAtStart);
    CComPtr<ITaskTree> tree;
    CComPtr<IEnumTasks> tasks;
    LONG total = 0;
    application.Central()->get_TaskTree(&tree);
    tree->EnumTasks(&tasks);
    tasks->get_Count(&total);
    std::fprintf(stderr, "%ld tasks open\n", long(total));
    application.OnAppExit();
    application.ExitInstance();
    return total > 0 ? 0 : 1;
}

// shell_bench --startup file N. The modules are registered into the run's
// registry first, by a process of their own, as an installed program finds
// them: the start-up's clock starts after that, and this process still loads
// them itself.
int StartupOnly(char** argv, long count)
{
    std::filesystem::path folder = BenchProgram::MakeRunFolder("rux-shell-bench");
    const auto registering = Clock::now();
    RegisterModulesBesideInChild(argv[0], {"libruxspread.so", "RuxGanttChartControl.so", "RuxXmlAdapter.so"});
    const double registration = MillisecondsSince(registering);
    const auto started = Clock::now();
    const double cpuAtStart = ThreadCpuMilliseconds();
    BenchProgram program(argv, std::move(folder), {}, IDNO);
    return StartWithDocument(std::filesystem::absolute(argv[2]), count, started, registration, cpuAtStart);
}

} // namespace

int main(int argc, char** argv)
{
    RegisterModulesIfAsked(argc, argv);
    if (argc > 3 && std::string_view(argv[1]) == "--startup")
        return StartupOnly(argv, std::atol(argv[3]));

    const long count = argc > 1 ? std::atol(argv[1]) : 100000;
    // The autosave copies go to a folder of the run's own, not the user's.
    BenchProgram program(argv, "rux-shell-bench", {"libruxspread.so", "RuxGanttChartControl.so", "RuxXmlAdapter.so"},
                         IDNO);
    const std::filesystem::path& folder = program.Folder();
    BenchUser& answers = program.User();

    const std::filesystem::path sample = std::filesystem::path(RUX_SOURCE_DIR) / "resources/Samples/Office move.rux3";
    auto begin = Clock::now();
    GanttApplication application;
    CommandLine line;
    line.fileName = sample.wstring();
    if (!application.InitInstance(line))
        return 1;
    Settle();
    application.MainFrame()->Window().grab();
    std::printf("startup 1 %.1f\n", MillisecondsSince(begin));

    RuxGanttDisplayApplication& central = *application.Central();
    const std::filesystem::path chain = folder / "chain.rux3";
    WriteChain(central, count, chain.wstring());
    central.Files().CreateDefaultDocument(true);
    Settle();

    answers.file = chain.wstring();
    begin = Clock::now();
    if (central.OnFileOpen() != S_OK)
        return 1;
    std::printf("open %ld %.1f\n", count, MillisecondsSince(begin));

    // The window answers again: pending events handled, commands brought up to date, repainted.
    begin = Clock::now();
    Settle();
    application.MainFrame()->Window().RunIdleUpdate();
    application.MainFrame()->Window().grab();
    std::printf("answer %ld %.1f\n", count, MillisecondsSince(begin));

    begin = Clock::now();
    application.MainFrame()->Window().RunIdleUpdate();
    std::printf("update %ld %.3f\n", count, MillisecondsSince(begin));

    UpdateCounter counter;
    DispatchEventSink<_IDocumentEvents>* sink = DispatchEventSink<_IDocumentEvents>::Create(counter);
    CComPtr<IConnectionPoint> point;
    DWORD cookie = 0;
    central.FindConnectionPoint(uuidof<_IDocumentEvents>(), &point);
    point->Advise(sink, &cookie);
    CComPtr<ITaskTree> tree;
    central.get_TaskTree(&tree);
    tree->put_AutocorrectTaskDates(VARIANT_TRUE);
    CComPtr<IEnumTasks> tasks;
    tree->EnumTasks(&tasks);
    // The chain's first task (the document may hold a summary above it).
    CComPtr<ITask> first;
    LONG total = 0;
    tasks->get_Count(&total);
    for (LONG index = 0; index < total && !first; ++index) {
        CComPtr<ITask> task;
        CComBSTR name;
        tasks->Item(index, &task);
        task->get_Name(&name);
        if (name && std::wstring(name) == L"Task 1")
            first = task;
    }
    if (!first)
        return 1;
    begin = Clock::now();
    DATE end = 0;
    first->get_EndDate(&end);
    const HRESULT changed = first->put_EndDate(end + 7);
    Settle();
    std::printf("date_change %ld %.1f\n", count, MillisecondsSince(begin));
    DATE moved = 0;
    first->get_EndDate(&moved);
    CComPtr<ITask> last;
    tasks->Item(total - 1, &last);
    DATE lastStart = 0;
    last->get_StartDate(&lastStart);
    std::fprintf(stderr, "task updates seen by the add-in sink: %ld (0x%08x); first end %g to %g, last start %g\n",
                 counter.updates, unsigned(changed), end, moved, lastStart);
    DATE projectStart = 0, projectEnd = 0;
    central.ChartControl()->get_ProjectStartEndDate(&projectStart, &projectEnd);
    begin = Clock::now();
    const HRESULT shifted = central.Tasks().ShiftProjectStart(projectStart + 7);
    Settle();
    std::printf("start_shift %ld %.1f\n", count, MillisecondsSince(begin));
    DATE shiftedStart = 0;
    last->get_StartDate(&shiftedStart);
    std::fprintf(stderr, "start shift 0x%08x: last start %g to %g\n", unsigned(shifted), lastStart, shiftedStart);
    point->Unadvise(cookie);
    sink->Disconnect();
    sink->Release();

    AutoSaveService& autoSave = *AutoSaveService::Current();
    central.put_IsModified(VARIANT_TRUE);
    begin = Clock::now();
    autoSave.Tick(true);
    std::printf("autosave_tick %ld %.1f\n", count, MillisecondsSince(begin));
    if (!std::filesystem::exists(std::filesystem::path(autoSave.FileName()))) {
        std::fprintf(stderr, "shell_bench: no autosave copy was written\n");
        return 1;
    }
    autoSave.SetMinutes(0);
    begin = Clock::now();
    autoSave.Tick(false);
    std::printf("autosave_idle %ld %.3f\n", count, MillisecondsSince(begin));

    central.put_IsModified(VARIANT_FALSE);
    if (CopyAndPasteSubtree(central) != 0)
        return 1;
    central.put_IsModified(VARIANT_FALSE);
    if (PasteBlocks(central) != 0)
        return 1;
    application.OnAppExit();
    application.ExitInstance();
    return 0;
}
