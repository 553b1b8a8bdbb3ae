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
// Then the event loop runs until it has nothing left to do, the work the
// program and its add-ins go on with in the background done (the project
// view's fill, in slices): "startup_document_idle N ms" from main on, with the
// peak then as "startup_document_idle_peak_mb" and the memory the process holds
// then, its allocator's free pages given back, as "startup_document_idle_rss_mb",
// and the main thread's CPU time from main on as "startup_document_idle_main_cpu".
// With RUX_BENCH_STOP_AT_ANSWER or RUX_BENCH_STOP_AT_IDLE set in the
// environment, the run ends at once after the start-up's or the idle figures,
// so a profile covers only that much. With RUX_BENCH_QUEUED_CLICK set, the run
// takes instead the answer to a click that waits in the queue as the window
// shows, as a key pressed during the load does: the event loop's first pass
// handles it, and the figure "startup_document_queued_click N ms" is taken once
// the commands are brought up to date and the window is painted; the run ends
// there. The first figure lets the event loop run ten passes around its click,
// each of which may run a slice of an add-in's background work.
// shell_bench --startup file N MODULES: the same start-up with more modules
// registered beside the chart library, the spreadsheet and the XML adapter:
// "installed" every module the program registers with -RegServer (its add-ins
// among them, as a user's start-up finds them), or one module's file name; the
// figures' names end with "_installed" or "_with_<module>", and the modules
// registered are listed first as "startup_modules <names>".
// Either way, after the start-up's figures, a Save As of the document in its
// own form: "save_document<suffix> N ms", the file's size as
// "save_document<suffix>_kb", its main-thread CPU time as
// "save_document<suffix>_main_cpu" and the peak since the start as
// "save_document<suffix>_peak_mb"; last the program's exit, which closes the
// document, as "exit_document<suffix> N ms", with its main-thread CPU time as
// "exit_document<suffix>_main_cpu N ms" and the whole process's CPU time as
// "exit_document<suffix>_cpu N ms". With RUX_BENCH_KEEP_SAVED set, the
// saved file is copied to the path it names. With RUX_BENCH_DURING_FILL set to
// "exit", the exit comes right after the start-up's figures, while the project
// view's fill is under way; set to "save", the Save As comes there and the exit
// after it; their figures' names end with "_during_fill". With
// RUX_BENCH_IDLE_SECONDS set, the run ends instead after that many seconds of
// an idle program, its background work done: the process's CPU time (every
// thread, user and system) over them as "idle_cpu<suffix> N ms", the wall time
// as "idle_wall<suffix> N ms" and the share of one core as
// "idle_cpu<suffix>_percent N %".
// shell_bench --startup file N MODULES VIEW_DUMP: also writes the project
// view's sheet, as the window shows it after the start-up, into the file
// VIEW_DUMP ("none" as MODULES for no more modules), to compare the sheet
// across changes.
// shell_bench --startup-shares file N [ROUNDS]: runs those start-ups, each a
// process of its own, in interleaved rounds (1 unless given): bare, installed
// and each module alone; prints each one's median as "startup_document<suffix>
// N ms" and each module's share of the start-up, the median with it less the
// median without, as "startup_share_<module> N ms".

#include "app/shell/GanttApplication.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/actions/TaskClipboardStream.h"
#include "app/shell/autosave/AutoSaveService.h"
#include "bench/support/BenchModules.h"
#include "bench/support/BenchProgram.h"
#include "bench/support/BenchTiming.h"
#include "common/files/TaskNestingBound.h"
#include "platform/base/TextEncoding.h"

#include "platform/dispatch/DispatchEventSink.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/services/DialogServices.h"
#include "platform/win/windows/WinMessages.h"
#include "platform/win/windows/WindowApi.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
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

HWND TaskTreeWindow(IGanttChartControl* chart)
{
    LONG window = 0;
    chart->get_Hwnd(&window);
    return FindDescendantByClass(HandleFromLong<HWND>(window), L"Rux Tree Control");
}

// A point in the task tree's row at y, clear of its glyphs.
LPARAM TreePoint(LONG y)
{
    return MAKELPARAM(WORD(60), WORD(y));
}

void ClickTree(IGanttChartControl* chart, LONG y)
{
    HWND treeWindow = TaskTreeWindow(chart);
    SendMessageW(treeWindow, WM_LBUTTONDOWN, MK_LBUTTON, TreePoint(y));
    SendMessageW(treeWindow, WM_LBUTTONUP, 0, TreePoint(y));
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

// The modules every start-up of the bench registers: the chart library, the spreadsheet and the XML adapter.
const std::vector<const char*> kBareModules{"libruxspread.so", "RuxGanttChartControl.so", "RuxXmlAdapter.so"};

bool IsBareModule(std::string_view file)
{
    return std::find(kBareModules.begin(), kBareModules.end(), file) != kBareModules.end();
}

// The modules the program registers beside the bare ones, of those built beside the bench.
std::vector<const char*> AddedProgramModules(const char* program)
{
    std::vector<const char*> modules;
    const std::filesystem::path folder = std::filesystem::path(program).parent_path();
    for (const char* file : ProgramModules())
        if (!IsBareModule(file) && std::filesystem::exists(folder / file))
            modules.push_back(file);
    return modules;
}

// A start-up's registered modules, named by "installed", by one module's file name, or by nothing.
struct ModuleSet {
    std::string suffix; // of the figures' names
    std::vector<const char*> modules;
};

ModuleSet StartupModules(const char* program, std::string_view name)
{
    ModuleSet set{"", kBareModules};
    if (name.empty() || name == "none")
        return set;
    if (name == "installed") {
        set.suffix = "_installed";
        for (const char* file : AddedProgramModules(program))
            set.modules.push_back(file);
        return set;
    }
    const std::string file(name);
    set.suffix = "_with_" + file.substr(0, file.find('.'));
    for (const char* module : ProgramModules())
        if (file == module && !IsBareModule(module))
            set.modules.push_back(module);
    return set;
}

// Writes the project view's sheet as the user sees it, one line a row from the caption row to the last row
// the sheet holds: the row-header columns' and the sixteen columns' texts, the weight of the row's first
// cell and whether the row is hidden. Nothing when the document has no such sheet.
void DumpProjectView(RuxGanttDisplayApplication& central, const std::filesystem::path& file)
{
    CComPtr<IGrids> sheets;
    LONG count = 0;
    if (FAILED(central.get_Grids(&sheets)) || !sheets || FAILED(sheets->get_Count(&count)))
        return;
    CComPtr<IGrid> view;
    for (LONG position = 1; position <= count && !view; ++position) {
        CComPtr<IGrid> sheet;
        CComPtr<IAttributes> attributes;
        CComBSTR tag;
        if (SUCCEEDED(sheets->Item(position, &sheet)) && sheet && SUCCEEDED(sheet->get_Attributes(&attributes)) &&
            attributes && SUCCEEDED(attributes->GetAttribute(CComBSTR(L"ProgID"), &tag)) && tag.m_str != nullptr &&
            std::wstring_view(tag.m_str) == L"Taskscope")
            view = sheet;
    }
    if (!view)
        return;
    LONG rows = 0, headerCols = 1;
    view->get_MaxRows(&rows);
    view->get_RowHeaderCols(&headerCols);
    std::wstring text;
    for (LONG row = 0; row <= rows; ++row) {
        for (LONG col = -999; col <= 16; ++col) {
            if (col == -1000 + headerCols)
                col = 1;
            CComVariant value;
            view->GetText(col, row, &value);
            if (value.vt == VT_BSTR && value.bstrVal != nullptr)
                text += value.bstrVal;
            text += L'|';
        }
        VARIANT_BOOL bold = VARIANT_FALSE, hidden = VARIANT_FALSE;
        view->put_Col(1);
        view->put_Row(row);
        view->get_FontBold(&bold);
        view->get_RowHidden(&hidden);
        text += bold == VARIANT_TRUE ? L"bold" : L"";
        text += hidden == VARIANT_TRUE ? L"|hidden\n" : L"|\n";
    }
    const std::string bytes = rux::Utf8FromWide(text).value_or(std::string());
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

// Saves the opened document under another name in the document's own form, as File > Save As does, and
// prints the time as "save_document<suffix> N ms" and the file's size as "save_document<suffix>_kb".
void SaveOpened(RuxGanttDisplayApplication& central, const std::filesystem::path& copy, long count, const char* suffix)
{
    const auto begin = Clock::now();
    const double cpuAtBegin = ThreadCpuMilliseconds();
    const HRESULT saved = central.SaveAs(CComBSTR(copy.wstring().c_str()));
    std::printf("save_document%s %ld %.1f\n", suffix, count, MillisecondsSince(begin));
    std::printf("save_document%s_main_cpu %ld %.1f\n", suffix, count, ThreadCpuMilliseconds() - cpuAtBegin);
    std::error_code failed;
    const auto size = std::filesystem::file_size(copy, failed);
    std::printf("save_document%s_kb %ld %.1f\n", suffix, count, failed ? -1.0 : double(size) / 1024);
    std::printf("save_document%s_peak_mb %ld %.1f\n", suffix, count, PeakMegabytes());
    std::fflush(stdout);
    if (FAILED(saved))
        std::fprintf(stderr, "the save failed: 0x%08x\n", unsigned(saved));
    // The run's folder goes with the run: a copy of the saved file is kept where asked, to look into.
    if (const char* keep = std::getenv("RUX_BENCH_KEEP_SAVED"); keep != nullptr && !failed)
        std::filesystem::copy_file(copy, keep, std::filesystem::copy_options::overwrite_existing, failed);
}

// Runs the event loop until it has nothing left to do: what the program does in the background after its
// window answers, as an add-in's work in slices, ends.
void RunUntilIdle()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (int idle = 0; dispatcher != nullptr && idle < 3;) {
        idle = dispatcher->processEvents(QEventLoop::AllEvents) ? 0 : idle + 1;
        if (idle > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The CPU time of the whole process, every thread's, in user and system mode, in milliseconds.
double ProcessCpuMilliseconds()
{
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    const auto milliseconds = [](const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
    return milliseconds(used.ru_utime) + milliseconds(used.ru_stime);
}

// Runs the event loop for the seconds given with nothing for it to do but what the program does on its own
// while the user does nothing; prints the process's CPU time over them as "idle_cpu<suffix> N ms", the wall
// time as "idle_wall<suffix> N ms" and the share of one core as "idle_cpu<suffix>_percent N %".
void MeasureIdle(long count, int seconds, const char* name)
{
    const auto begin = Clock::now();
    const double cpuAtBegin = ProcessCpuMilliseconds();
    QEventLoop loop;
    QTimer::singleShot(std::chrono::seconds(seconds), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    const double wall = MillisecondsSince(begin);
    const double cpu = ProcessCpuMilliseconds() - cpuAtBegin;
    std::printf("idle_wall%s %ld %.1f\n", name, count, wall);
    std::printf("idle_cpu%s %ld %.1f\n", name, count, cpu);
    std::printf("idle_cpu%s_percent %ld %.2f\n", name, count, wall > 0 ? 100 * cpu / wall : -1.0);
    std::fflush(stdout);
}

// File > Exit, which closes the document: "exit_document<suffix> N ms", its main-thread and its process CPU
// time. The process's own end comes after.
int ExitProgram(GanttApplication& application, long count, const char* name)
{
    CComPtr<ITaskTree> tree;
    CComPtr<IEnumTasks> tasks;
    LONG total = 0;
    application.Central()->get_TaskTree(&tree);
    tree->EnumTasks(&tasks);
    tasks->get_Count(&total);
    std::fprintf(stderr, "%ld tasks open\n", long(total));
    const auto closing = Clock::now();
    const double cpuAtClosing = ThreadCpuMilliseconds();
    const double processCpuAtClosing = ProcessCpuMilliseconds();
    application.OnAppExit();
    application.ExitInstance();
    std::printf("exit_document%s %ld %.1f\n", name, count, MillisecondsSince(closing));
    std::printf("exit_document%s_main_cpu %ld %.1f\n", name, count, ThreadCpuMilliseconds() - cpuAtClosing);
    std::printf("exit_document%s_cpu %ld %.1f\n", name, count, ProcessCpuMilliseconds() - processCpuAtClosing);
    std::fflush(stdout);
    return total > 0 ? 0 : 1;
}

// The answer to a click queued as the window shows: posted behind it, a call that notes it handled.
void AnswerQueuedClick(GanttApplication& application, long count, Clock::time_point begin, double cpuAtStart,
                       const char* name)
{
    HWND treeWindow = TaskTreeWindow(application.Central()->ChartControl());
    PostMessageW(treeWindow, WM_LBUTTONDOWN, MK_LBUTTON, TreePoint(40));
    PostMessageW(treeWindow, WM_LBUTTONUP, 0, TreePoint(40));
    bool handled = false;
    QMetaObject::invokeMethod(
        qApp, [&handled] { handled = true; }, Qt::QueuedConnection);
    int passes = 0;
    for (; !handled && passes < 100; ++passes)
        QCoreApplication::processEvents();
    application.MainFrame()->Window().RunIdleUpdate();
    application.MainFrame()->Window().grab();
    std::printf("startup_document%s_queued_click %ld %.1f\n", name, count, MillisecondsSince(begin));
    std::printf("startup_document%s_queued_click_main_cpu %ld %.1f\n", name, count,
                ThreadCpuMilliseconds() - cpuAtStart);
    std::printf("startup_document%s_queued_click_passes %ld %d\n", name, count, passes);
    std::fflush(stdout);
    std::_Exit(handled ? 0 : 1);
}

// Start-up with the document on the command line, up to the window's answer to a first click.
int StartWithDocument(const std::filesystem::path& document, const std::filesystem::path& savedCopy,
                      const std::filesystem::path& viewDump, long count, Clock::time_point begin, double registration,
                      double cpuAtStart, const std::string& suffix)
{
    GanttApplication application;
    CommandLine line;
    line.fileName = document.wstring();
    if (!application.InitInstance(line))
        return 1;
    if (std::getenv("RUX_BENCH_QUEUED_CLICK") != nullptr)
        AnswerQueuedClick(application, count, begin, cpuAtStart, suffix.c_str());
    Settle();
    ClickTree(application.Central()->ChartControl(), 40);
    Settle();
    application.MainFrame()->Window().RunIdleUpdate();
    application.MainFrame()->Window().grab();
    const char* name = suffix.c_str();
    std::printf("startup_document%s %ld %.1f\n", name, count, MillisecondsSince(begin));
    std::printf("startup_document%s_peak_mb %ld %.1f\n", name, count, PeakMegabytes());
    std::printf("startup_document%s_registration %ld %.1f\n", name, count, registration);
    std::printf("startup_document%s_main_cpu %ld %.1f\n", name, count, ThreadCpuMilliseconds() - cpuAtStart);
    std::fflush(stdout);
    if (std::getenv("RUX_BENCH_STOP_AT_ANSWER") != nullptr)
        std::_Exit(0);
    if (const char* during = std::getenv("RUX_BENCH_DURING_FILL"); during != nullptr) {
        const std::string figures = suffix + "_during_fill";
        if (std::string_view(during) == "save")
            SaveOpened(*application.Central(), savedCopy, count, figures.c_str());
        return ExitProgram(application, count, figures.c_str());
    }
    RunUntilIdle();
    std::printf("startup_document%s_idle %ld %.1f\n", name, count, MillisecondsSince(begin));
    std::printf("startup_document%s_idle_peak_mb %ld %.1f\n", name, count, PeakMegabytes());
    std::printf("startup_document%s_idle_rss_mb %ld %.1f\n", name, count, ResidentMegabytes());
    std::printf("startup_document%s_idle_main_cpu %ld %.1f\n", name, count, ThreadCpuMilliseconds() - cpuAtStart);
    std::fflush(stdout);
    if (std::getenv("RUX_BENCH_STOP_AT_IDLE") != nullptr)
        std::_Exit(0);
    if (const char* seconds = std::getenv("RUX_BENCH_IDLE_SECONDS"); seconds != nullptr) {
        MeasureIdle(count, std::max(1, std::atoi(seconds)), name);
        std::_Exit(0);
    }
    if (!viewDump.empty())
        DumpProjectView(*application.Central(), viewDump);
    SaveOpened(*application.Central(), savedCopy, count, name);
    return ExitProgram(application, count, name);
}

// shell_bench --startup file N [MODULES]. The modules are registered into the
// run's registry first, by a process of their own, as an installed program finds
// them: the start-up's clock starts after that, and this process still loads
// them itself.
int StartupOnly(char** argv, long count, std::string_view moduleSet, const char* viewDump)
{
    const ModuleSet set = StartupModules(argv[0], moduleSet);
    if (set.modules.size() == kBareModules.size() && !moduleSet.empty() && moduleSet != "none") {
        std::fprintf(stderr, "shell_bench: %s is no module the program registers beside these\n",
                     std::string(moduleSet).c_str());
        return 2;
    }
    std::printf("startup_modules");
    for (const char* module : set.modules)
        std::printf(" %s", module);
    std::printf("\n");
    std::filesystem::path folder = BenchProgram::MakeRunFolder("rux-shell-bench");
    const auto registering = Clock::now();
    RegisterModulesBesideInChild(argv[0], set.modules);
    const double registration = MillisecondsSince(registering);
    const auto started = Clock::now();
    const double cpuAtStart = ThreadCpuMilliseconds();
    BenchProgram program(argv, std::move(folder), {}, IDNO);
    const std::filesystem::path document = std::filesystem::absolute(argv[2]);
    const std::filesystem::path savedCopy = program.Folder() / ("saved" + document.extension().string());
    return StartWithDocument(document, savedCopy, viewDump != nullptr ? std::filesystem::absolute(viewDump) : "", count,
                             started, registration, cpuAtStart, set.suffix);
}

// Runs the bench again with the arguments and answers what it printed; empty when it failed.
std::string RunBenchChild(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int pipeEnds[2] = {-1, -1};
    if (pipe(pipeEnds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::fflush(nullptr);
    pid_t child = 0;
    const bool started = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t got = 0; started && (got = read(pipeEnds[0], buffer, sizeof buffer)) != 0;)
        if (got > 0)
            output.append(buffer, std::size_t(got));
        else if (errno != EINTR)
            break;
    close(pipeEnds[0]);
    int status = 0;
    while (started && waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return started && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : std::string();
}

// The milliseconds of the figure named in the bench's output; negative when it is missing.
double FigureIn(const std::string& output, const std::string& name)
{
    const std::string start = name + " ";
    for (std::size_t at = 0; at < output.size();) {
        const std::size_t end = std::min(output.find('\n', at), output.size());
        const std::string line = output.substr(at, end - at);
        if (line.starts_with(start)) {
            const std::size_t last = line.rfind(' ');
            return std::atof(line.c_str() + last + 1);
        }
        at = end + 1;
    }
    return -1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// shell_bench --startup-shares file N [ROUNDS].
int StartupShares(char** argv, long count, int rounds)
{
    std::vector<std::string> sets{"", "installed"};
    for (const char* module : AddedProgramModules(argv[0]))
        sets.emplace_back(module);
    std::map<std::string, std::vector<double>> figures;
    for (int round = 0; round < rounds; ++round)
        for (const std::string& name : sets) {
            std::vector<std::string> arguments{argv[0], "--startup", argv[2], argv[3]};
            if (!name.empty())
                arguments.push_back(name);
            const std::string output = RunBenchChild(arguments);
            const std::string suffix = StartupModules(argv[0], name).suffix;
            const double figure = FigureIn(output, "startup_document" + suffix);
            if (figure < 0) {
                std::fprintf(stderr, "shell_bench: the start-up %s failed\n", name.empty() ? "bare" : name.c_str());
                return 1;
            }
            if (round == 0 && name == "installed")
                std::fputs(output.substr(0, output.find('\n') + 1).c_str(), stdout);
            figures[suffix].push_back(figure);
        }
    const double bare = Median(figures[""]);
    for (const std::string& name : sets) {
        const std::string suffix = StartupModules(argv[0], name).suffix;
        const double median = Median(figures[suffix]);
        std::printf("startup_document%s %ld %.1f\n", suffix.c_str(), count, median);
        if (!name.empty() && name != "installed")
            std::printf("startup_share_%s %ld %.1f\n", suffix.substr(6).c_str(), count, median - bare);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    RegisterModulesIfAsked(argc, argv);
    if (argc > 3 && std::string_view(argv[1]) == "--startup")
        return StartupOnly(argv, std::atol(argv[3]), argc > 4 ? std::string_view(argv[4]) : std::string_view(),
                           argc > 5 ? argv[5] : nullptr);
    if (argc > 3 && std::string_view(argv[1]) == "--startup-shares")
        return StartupShares(argv, std::atol(argv[3]), argc > 4 ? std::max(1, std::atoi(argv[4])) : 1);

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
