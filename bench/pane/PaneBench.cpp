// Times the painting of the chart pane and the task tree window for a project
// of N tasks: a three-level tree with a finish-to-start chain under every
// second-level task, shown at three zoom levels and scrolled to the middle.
// Prints "<step> <N> <milliseconds>" lines, each the median of 20 paints.

#include "bench/support/BenchModules.h"
#include "bench/support/BenchTiming.h"
#include "chart/control/chartcontrol/RuxGanttChartControl.h"
#include "chart/control/ganttpane/RuxGanttChartPane.h"
#include "chart/control/module/ChartClasses.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/host/ControlHost.h"
#include "platform/win/windows/ScrollBarApi.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using rux::control::RegisterChartClassesInProcess;
using rux::control::RuxGanttChartControl;
using rux::control::RuxGanttChartPane;
using rux::control::TaskTreeWindow;

namespace {

constexpr DATE kFirstMonday = 45292; // 1 January 2024
constexpr int kPaints = 20;
constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

void Median(const char* step, long size, const std::function<void()>& paint)
{
    PrintStep(step, size, MedianMilliseconds(kPaints, [&](int) { paint(); }), 2);
}

LONG Id(ITask* task)
{
    LONG id = 0;
    task->get_ID(&id);
    return id;
}

LONG AddTask(ITaskTree* tree, LONG parent, DATE start, DATE end)
{
    CComPtr<ITask> task;
    tree->AddTask(parent, -1, CComBSTR(L"task"), &task);
    task->put_StartDate(start);
    task->put_EndDate(end);
    return Id(task);
}

// Roots and second-level tasks both number about the cube root; the leaves take
// the rest. The control's tree window gets a row per task, in the same order.
void BuildProject(ITaskTree* tree, long size)
{
    const long roots = std::max(1L, std::lround(std::cbrt(static_cast<double>(size))));
    const long middles = roots * roots;
    const long leaves = std::max(0L, size - roots - middles);
    long made = 0;
    for (long r = 0; r < roots; ++r) {
        const LONG root = AddTask(tree, 0, kFirstMonday, kFirstMonday + 1);
        for (long m = 0; m < roots; ++m) {
            const LONG middle = AddTask(tree, root, kFirstMonday, kFirstMonday + 1);
            const long count = leaves / middles + (r * roots + m < leaves % middles ? 1 : 0);
            LONG previous = 0;
            for (long l = 0; l < count; ++l, ++made) {
                const DATE start = kFirstMonday + (made % 300);
                const LONG leaf = AddTask(tree, middle, start, start + 3);
                if (previous != 0)
                    tree->DependencyLink(previous, leaf, dtFinishToStart);
                previous = leaf;
            }
        }
    }
}

struct Canvas {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, kWidth, kHeight);
    HGDIOBJ old = SelectObject(dc, bitmap);
    ~Canvas()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

void Run(long size)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = L"RuxBench.Host";
    RegisterClassW(&windowClass);
    HWND frame = CreateWindowExW(0, L"RuxBench.Host", L"", WS_POPUP | WS_VISIBLE, 0, 0, 2 * kWidth, kHeight, nullptr,
                                 nullptr, nullptr, nullptr);
    CComPtr<RuxGanttChartControl> control = MakeComObject<RuxGanttChartControl>();
    HWND host = ControlHost::CreateHostWindow(frame, RECT{0, 0, 2 * kWidth, kHeight}, WS_CHILD | WS_VISIBLE, 0, 1);
    if (FAILED(ControlHost::Attach(host, static_cast<IGanttChartControl*>(control)))) {
        std::fprintf(stderr, "pane_bench: the chart control cannot be created\n");
        std::exit(1);
    }
    CComPtr<ITaskTree> tree;
    control->get_TaskTree(&tree);
    control->SetRedrawTree(VARIANT_FALSE);
    BuildProject(tree, size);
    control->SetRedrawTree(VARIANT_TRUE);
    TaskTreeWindow& treeWindow = control->TreeWindow();
    const int rows = treeWindow.Tree().RowCount();
    treeWindow.Tree().ScrollVertically(SB_THUMBTRACK, rows / 2 * treeWindow.Tree().Row(0).Height());

    CComPtr<IGanttChartPane> paneInterface;
    control->get_GanttChartPane(&paneInterface);
    auto* pane = dynamic_cast<RuxGanttChartPane*>(paneInterface.p);
    pane->put_StartDate(kFirstMonday + 100);
    Canvas canvas;
    const struct {
        const char* step;
        LONG zoom;
    } zooms[] = {{"chart_paint_days", 0}, {"chart_paint_weeks", 3}, {"chart_paint_months", 6}};
    for (const auto& zoom : zooms) {
        pane->PutTimelineViewIndex(zoom.zoom);
        Median(zoom.step, size, [&] { pane->PaintTo(canvas.dc); });
    }
    // After an edit the pane works out every visible task's bar once again.
    CComPtr<ITask> first;
    tree->GetTask(4, &first);
    double duration = 3;
    Median("chart_paint_after_edit", size, [&] {
        duration = duration == 3 ? 4 : 3;
        first->put_Duration(duration);
        pane->PaintTo(canvas.dc);
    });
    Median("tree_paint", size, [&] { treeWindow.PaintTo(canvas.dc); });
    // A page down in the task tree, and both panes painted at their new place.
    Median("scroll_page", size, [&] {
        treeWindow.Tree().ScrollVertically(SB_PAGEDOWN, 0);
        treeWindow.PaintTo(canvas.dc);
        pane->PaintTo(canvas.dc);
    });

    paneInterface.Release();
    first.Release();
    tree.Release();
    DestroyWindow(frame);
    control.Release();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    UseOwnRegistry("pane_bench");
    QApplication application(argc, argv);
    const long size = BenchSize(argc, argv, 10000);
    RegisterModuleBeside(argv[0], "libruxspread.so");
    RegisterChartClassesInProcess();
    Run(size);
    return 0;
}
