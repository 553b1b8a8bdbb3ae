// Times the chart control on a project of N tasks built through its object
// model with one connected event client: the same three-level tree with a
// finish-to-start chain under every second-level task as the model benchmark;
// then the undo of a paste of N tasks and the paint of a tree N deep.
// Prints "<step> <N> <milliseconds>" lines.
//
//   control_bench [--build-only | --rows-only] [N]     (default 10000)
//
// --build-only ends after the project is built and linked, for runs that
// compare those two steps with the model benchmark's; --rows-only times the
// undo of the paste and the deep tree alone.

#include "bench/support/BenchModules.h"
#include "bench/support/BenchTiming.h"
#include "chart/control/chartcontrol/RuxGanttChartControl.h"
#include "chart/control/ganttpane/RuxGanttChartPane.h"
#include "chart/control/module/ChartClasses.h"
#include "chart/sheets/grids/SpreadCalls.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/Pictures.h"
#include "platform/host/ControlHost.h"
#include "platform/win/windows/ScrollBarApi.h"

#include <QApplication>
#include <QPageLayout>
#include <QPdfWriter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using rux::control::RegisterChartClassesInProcess;
using rux::control::RuxGanttChartControl;
using rux::control::RuxGanttChartPane;
using rux::sheets::SpreadCalls;

namespace {

constexpr DATE kFirstMonday = 45292; // 1 January 2024
constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

LONG IdOf(ITask* task)
{
    LONG id = 0;
    task->get_ID(&id);
    return id;
}

LONG Add(ITaskTree* tree, LONG parent)
{
    CComPtr<ITask> task;
    CheckResult(tree->AddTask(parent, -1, CComBSTR(L"task"), &task), "AddTask");
    return IdOf(task);
}

// Whole-chart prints and exports stop at this many pages: a million tasks make
// tens of thousands, which would take the bench an hour without telling more.
constexpr LONG kMostPages = 2500;

// Prints the chart's first pages, at most kMostPages, to an A4 PDF in the current print settings.
void PrintWholeChart(IGanttChartControl* control, const std::string& file)
{
    QPdfWriter writer(QString::fromStdString(file));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setResolution(300);
    HDC dc = CreatePrinterDeviceContext(&writer);
    LONG pages = 0;
    CheckResult(control->PreparePrinting(HandleToLong(dc), &pages), "PreparePrinting");
    for (LONG page = 1; page <= std::min(pages, kMostPages); ++page) {
        StartPage(dc);
        control->PrintPage(HandleToLong(dc), page);
        EndPage(dc);
    }
    control->EndPrinting();
    DeleteDC(dc);
}

// The number of pages the chart prints on in the current print settings.
LONG PageCount(IGanttChartControl* control)
{
    QPdfWriter writer(
        QString::fromStdString((std::filesystem::temp_directory_path() / "control_bench_count.pdf").string()));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setResolution(300);
    HDC dc = CreatePrinterDeviceContext(&writer);
    LONG pages = 0;
    CheckResult(control->PreparePrinting(HandleToLong(dc), &pages), "PreparePrinting");
    control->EndPrinting();
    DeleteDC(dc);
    return pages;
}

// A whole-chart step's name: with the pages printed when the chart has more than kMostPages.
std::string WholeStep(const char* step, LONG pages)
{
    return pages <= kMostPages ? step : std::string(step) + "_first_" + std::to_string(kMostPages) + "_pages";
}

// Printing: preparing a PDF, one page, the whole chart fitted and at 100 %,
// and the picture export's tiles.
void TimePrinting(RuxGanttChartControl* control, long size)
{
    const std::string folder = std::filesystem::temp_directory_path() / ("control_bench_print_" + std::to_string(size));
    std::filesystem::create_directories(folder);
    {
        QPdfWriter writer(QString::fromStdString(folder + "/page.pdf"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        writer.setResolution(300);
        HDC dc = CreatePrinterDeviceContext(&writer);
        LONG pages = 0;
        TimeStep("prepare_printing", size, 2,
                 [&] { CheckResult(control->PreparePrinting(HandleToLong(dc), &pages), "PreparePrinting"); });
        // A page's cost: the median of pages spread over the chart, all drawn over the writer's one page.
        const double cost = MedianMilliseconds(
            9, [&](int round) { control->PrintPage(HandleToLong(dc), std::max<LONG>(1, pages * (round + 1) / 10)); });
        PrintStep("print_page", size, cost, 2);
        control->EndPrinting();
        DeleteDC(dc);
    }
    control->put_ScaleMode(VARIANT_FALSE);
    control->put_FitPagesAcross(1);
    control->put_FitPagesDown(1);
    TimeStep(WholeStep("print_pdf_fit", PageCount(control)).c_str(), size, 2,
             [&] { PrintWholeChart(control, folder + "/fit.pdf"); });
    control->put_ScaleMode(VARIANT_TRUE);
    control->put_PagesAcross(1);
    TimeStep(WholeStep("print_pdf_100", PageCount(control)).c_str(), size, 2,
             [&] { PrintWholeChart(control, folder + "/full.pdf"); });

    // One tile: a screen-sized page printed and written as a picture.
    HDC page = CreateCompatibleDC(nullptr);
    LONG pages = 0;
    CheckResult(control->PreparePrinting(HandleToLong(page), &pages), "PreparePrinting");
    HBITMAP bitmap = CreateCompatibleBitmap(page, GetDeviceCaps(page, HORZRES), GetDeviceCaps(page, VERTRES));
    HGDIOBJ old = SelectObject(page, bitmap);
    CheckResult(control->PreparePrinting(HandleToLong(page), &pages), "PreparePrinting");
    TimeStep("export_tile", size, 2, [&] {
        control->PrintPage(HandleToLong(page), std::max<LONG>(1, pages / 2));
        SaveBitmapFile(bitmap, (std::filesystem::path(folder) / "tile.png").wstring().c_str());
    });
    control->EndPrinting();
    SelectObject(page, old);
    DeleteObject(bitmap);
    DeleteDC(page);
    // The export writes every page: it is timed only where that is at most kMostPages.
    const std::wstring name = (std::filesystem::path(folder) / "chart.png").wstring();
    if (pages <= kMostPages)
        TimeStep("export_all_tiles", size, 2, [&] {
            CheckResult(control->ExportToImage(CComBSTR(name.c_str()), CComBSTR(L".png")), "ExportToImage");
        });
    else
        std::fprintf(stderr, "export_all_tiles not timed: %ld tiles\n", static_cast<long>(pages));
    std::filesystem::remove_all(folder);
}

// A client as the main program is one: it hears every event and does nothing with it.
struct QuietClient : _IGanttChartControlEventsHandler {};

// A paste of N root tasks made as one undo step, and its undo: every row
// leaves the task tree from the end of its list.
void TimeUndoOfPaste(RuxGanttChartControl* control, ITaskTree* tree, long size)
{
    CheckResult(tree->DeleteAllTasks(), "DeleteAllTasks");
    CheckResult(control->BeginTransaction(CComBSTR(L"ucAddTask")), "BeginTransaction");
    for (long i = 0; i < size; ++i)
        Add(tree, 0);
    CheckResult(control->EndTransaction(), "EndTransaction");
    TimeStep("undo_paste", size, 2, [&] { CheckResult(control->Undo(1), "Undo"); });
}

// A tree nested N deep, painted with its deepest rows on screen: each row's
// colour comes from the nearest coloured task above it.
void TimeDeepTree(RuxGanttChartControl* control, ITaskTree* tree, RuxGanttChartPane* pane, HDC canvas, long size)
{
    CheckResult(tree->DeleteAllTasks(), "DeleteAllTasks");
    CComPtr<ITask> top;
    CheckResult(tree->GetTask(Add(tree, 0), &top), "GetTask");
    CComPtr<ITaskAppearance> appearance;
    CheckResult(top->get_Appearance(&appearance), "Appearance");
    CheckResult(appearance->put_Color(RGB(40, 160, 80)), "Color");
    control->SetRedrawTree(VARIANT_FALSE);
    LONG parent = IdOf(top);
    for (long depth = 1; depth < size; ++depth)
        parent = Add(tree, parent);
    control->SetRedrawTree(VARIANT_TRUE);
    control->TreeWindow().Tree().ScrollVertically(SB_BOTTOM, 0);
    TimeStep("paint_deep", size, 2, [&] { pane->PaintTo(canvas); });
}

// Edits along the chains, paints, view switches, prints and the sheets.
void TimeEditsViewsAndSheets(RuxGanttChartControl* control, ITaskTree* tree, RuxGanttChartPane* pane, HDC canvas,
                             const std::vector<std::vector<LONG>>& chains, long size)
{
    // A duration change at the head of the longest chain runs along it; the
    // panes and the client hear every task it moves.
    CComPtr<ITask> head;
    CheckResult(tree->GetTask(chains.front().front(), &head), "GetTask");
    double duration = 3;
    const auto edit = [&] {
        duration = duration == 3 ? 4 : 3;
        CheckResult(head->put_Duration(duration), "Duration");
        control->UpdateCriticalPath();
    };
    TimeStep("edit_duration", size, 2, edit);
    TimeStep("paint", size, 2, [&] { pane->PaintTo(canvas); });
    // Undo takes the chain back, and the next edit changes the duration again.
    TimeStep("undo_edit_duration", size, 2, [&] { CheckResult(control->Undo(1), "Undo"); });
    duration = 3;
    CheckResult(tree->put_CriticalPath(VARIANT_TRUE), "CriticalPath");
    TimeStep("edit_duration_critical", size, 2, edit);
    TimeStep("paint_critical", size, 2, [&] { pane->PaintTo(canvas); });
    TimeStep("switch_views", size, 2, [&] {
        control->put_CurrentView(gcResourcesView);
        control->put_CurrentView(gcTasksView);
    });
    CheckResult(tree->put_CriticalPath(VARIANT_FALSE), "CriticalPath");
    TimePrinting(control, size);

    // The resources sheet is filled when it is shown after resources came.
    CComPtr<IResources> resources;
    control->get_Resources(&resources);
    std::vector<CComPtr<IResource>> workers;
    for (long i = 0; i < std::max(1L, size / 10); ++i) {
        CComPtr<IResource> worker;
        CheckResult(resources->Add(CComBSTR((L"worker " + std::to_wstring(i)).c_str()), &worker), "Resources::Add");
        workers.push_back(worker);
    }
    TimeStep("fill_resources_sheet", size, 2, [&] { control->put_CurrentView(gcResourcesView); });
    TimeStep("resource_cost_edit_undo", size, 2, [&] {
        CheckResult(workers.front()->put_Cost(125), "Cost");
        CheckResult(control->Undo(1), "Undo");
    });
    control->put_CurrentView(gcTasksView);

    // A user sheet of 100,000 rows through the workbook buffer, and 100 cells of project functions.
    CComPtr<IDispatch> spreadsheet;
    control->GetSpreadSheetControl(&spreadsheet);
    const SpreadCalls calls(spreadsheet);
    CComPtr<IGrids> grids;
    control->get_Grids(&grids);
    CComPtr<IGrid> sheet;
    CheckResult(grids->Add(CComBSTR(L"Data"), &sheet), "Grids::Add");
    calls.SetWorkingSheet(3);
    calls.Put(68, CComVariant(100000L));
    for (int row = 1; row <= 100000; ++row)
        calls.Call(269, {CComVariant(1), CComVariant(row), CComVariant(std::to_wstring(row).c_str())});
    CComBSTR buffer;
    TimeStep("workbook_buffer_save", size, 2, [&] { CheckResult(grids->get_GridBuffer(&buffer), "GridBuffer get"); });
    TimeStep("workbook_buffer_load", size, 2, [&] { CheckResult(grids->put_GridBuffer(buffer), "GridBuffer put"); });
    calls.SetWorkingSheet(3);
    for (int cell = 1; cell <= 100; ++cell) {
        calls.Address(2, cell);
        calls.Put(54, CComVariant(cell % 2 == 0 ? L"PROJECTCOST()" : L"PROJECTDURATION()"));
    }
    TimeStep("recalc_project_functions", size, 2, [&] { calls.Call(478); });
}

enum class Mode { All, BuildOnly, RowsOnly };

void Run(long size, Mode mode)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = L"RuxBench.Frame";
    RegisterClassW(&windowClass);
    HWND frame = CreateWindowExW(0, L"RuxBench.Frame", L"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                                 nullptr, nullptr, nullptr);
    CComPtr<RuxGanttChartControl> control;
    QuietClient client;
    auto* sink = DispatchEventSink<_IGanttChartControlEvents>::Create(client);
    DWORD cookie = 0;
    TimeStep("create_control", size, 2, [&] {
        control = MakeComObject<RuxGanttChartControl>();
        HWND host = ControlHost::CreateHostWindow(frame, RECT{0, 0, kWidth, kHeight}, WS_CHILD | WS_VISIBLE, 0, 1);
        CheckResult(ControlHost::Attach(host, static_cast<IGanttChartControl*>(control)), "Attach");
        CComPtr<IConnectionPoint> point;
        CheckResult(control->FindConnectionPoint(uuidof<_IGanttChartControlEvents>(), &point), "FindConnectionPoint");
        CheckResult(point->Advise(sink, &cookie), "Advise");
    });
    CComPtr<ITaskTree> tree;
    CheckResult(control->get_TaskTree(&tree), "TaskTree");

    const long roots = std::max(1L, std::lround(std::cbrt(static_cast<double>(size))));
    const long middles = roots * roots;
    const long leaves = std::max(0L, size - roots - middles);
    std::vector<std::vector<LONG>> chains;
    if (mode != Mode::RowsOnly) {
        TimeStep("build_tasks", size, 2, [&] {
            control->SetRedrawTree(VARIANT_FALSE);
            long middle = 0;
            for (long r = 0; r < roots; ++r) {
                const LONG root = Add(tree, 0);
                for (long m = 0; m < roots; ++m, ++middle) {
                    const LONG parent = Add(tree, root);
                    chains.emplace_back();
                    const long count = leaves / middles + (middle < leaves % middles ? 1 : 0);
                    for (long l = 0; l < count; ++l)
                        chains.back().push_back(Add(tree, parent));
                }
            }
            control->SetRedrawTree(VARIANT_TRUE);
        });
        TimeStep("link_chains", size, 2, [&] {
            for (const std::vector<LONG>& chain : chains)
                for (std::size_t i = 1; i < chain.size(); ++i)
                    CheckResult(tree->DependencyLink(chain[i - 1], chain[i], dtFinishToStart), "DependencyLink");
            control->UpdateCriticalPath();
        });
    }
    if (mode == Mode::BuildOnly) {
        CComPtr<IConnectionPoint> point;
        if (SUCCEEDED(control->FindConnectionPoint(uuidof<_IGanttChartControlEvents>(), &point)))
            point->Unadvise(cookie);
        sink->Disconnect();
        sink->Release();
        tree.Release();
        DestroyWindow(frame);
        control.Release();
        return;
    }
    control->ClearUndoRedo();

    CComPtr<IGanttChartPane> paneInterface;
    control->get_GanttChartPane(&paneInterface);
    auto* pane = dynamic_cast<RuxGanttChartPane*>(paneInterface.p);
    pane->put_StartDate(kFirstMonday);
    HDC canvas = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(canvas, kWidth, kHeight);
    HGDIOBJ old = SelectObject(canvas, bitmap);
    pane->PaintTo(canvas);

    if (mode == Mode::All)
        TimeEditsViewsAndSheets(control, tree, pane, canvas, chains, size);
    control->put_CurrentView(gcTasksView);
    TimeUndoOfPaste(control, tree, size);
    TimeDeepTree(control, tree, pane, canvas, size);

    SelectObject(canvas, old);
    DeleteObject(bitmap);
    DeleteDC(canvas);
    CComPtr<IConnectionPoint> point;
    if (SUCCEEDED(control->FindConnectionPoint(uuidof<_IGanttChartControlEvents>(), &point)))
        point->Unadvise(cookie);
    sink->Disconnect();
    sink->Release();
    paneInterface.Release();
    tree.Release();
    DestroyWindow(frame);
    control.Release();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and classes of this run stay in a registry of its own.
    UseOwnRegistry("control_bench");
    QApplication application(argc, argv);
    RegisterModuleBeside(argv[0], "libruxspread.so");
    CheckResult(RegisterChartClassesInProcess(), "RegisterChartClassesInProcess");
    Mode mode = Mode::All;
    if (argc > 1 && std::strcmp(argv[1], "--build-only") == 0)
        mode = Mode::BuildOnly;
    else if (argc > 1 && std::strcmp(argv[1], "--rows-only") == 0)
        mode = Mode::RowsOnly;
    Run(mode == Mode::All ? BenchSize(argc, argv, 10000) : BenchSize(argc - 1, argv + 1, 10000), mode);
    return 0;
}
