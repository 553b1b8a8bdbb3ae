// Times the painting of the chart pane and the task tree window for a project
// of N tasks: a three-level tree with a finish-to-start chain under every
// second-level task, shown at three zoom levels and scrolled to the middle.
// Prints "<step> <N> <milliseconds>" lines, each the median of 20 paints.

#include "chart/control/ganttpane/RuxGanttChartPane.h"
#include "chart/control/ganttpane/tests/ChartControlDouble.h"
#include "chart/control/tasktree/TaskTreeWindow.h"
#include "chart/control/tasktree/tests/TaskTreeTestDoubles.h"
#include "chart/model/calendars/RuxCalendars.h"
#include "chart/model/core/ModelContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/ScrollBarApi.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr DATE kFirstMonday = 45292;  // 1 January 2024
constexpr int kPaints = 20;
constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

void Median(const char* step, long size, const std::function<void()>& paint)
{
    std::vector<double> spent;
    for (int i = 0; i < kPaints; ++i) {
        const auto started = std::chrono::steady_clock::now();
        paint();
        spent.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    }
    std::nth_element(spent.begin(), spent.begin() + kPaints / 2, spent.end());
    std::printf("%s %ld %.2f\n", step, size, spent[kPaints / 2]);
    std::fflush(stdout);
}

LONG Id(ITask* task)
{
    LONG id = 0;
    task->get_ID(&id);
    return id;
}

// Roots and second-level tasks both number about the cube root; the leaves take
// the rest. The tree window gets an item per task, in the same order.
void BuildProject(ChartControlDouble& control, TaskTreeModel& tree, long size)
{
    const long roots = std::max(1L, std::lround(std::cbrt(static_cast<double>(size))));
    const long middles = roots * roots;
    const long leaves = std::max(0L, size - roots - middles);
    long made = 0;
    for (long r = 0; r < roots; ++r) {
        CComPtr<ITask> root = control.AddTask(0, L"phase", kFirstMonday, kFirstMonday + 1);
        TaskTreeItem& rootItem = tree.Roots().AddItem(L"phase");
        rootItem.SetTask(root);
        for (long m = 0; m < roots; ++m) {
            CComPtr<ITask> middle = control.AddTask(Id(root), L"stage", kFirstMonday, kFirstMonday + 1);
            TaskTreeItem& middleItem = rootItem.Children().AddItem(L"stage");
            middleItem.SetTask(middle);
            const long count = leaves / middles + (r * roots + m < leaves % middles ? 1 : 0);
            LONG previous = 0;
            for (long l = 0; l < count; ++l, ++made) {
                const DATE start = kFirstMonday + (made % 300);
                CComPtr<ITask> leaf = control.AddTask(Id(middle), L"work", start, start + 3);
                middleItem.Children().AddItem(L"work").SetTask(leaf);
                if (previous != 0)
                    control.Tree()->DependencyLink(previous, Id(leaf), dtFinishToStart);
                previous = Id(leaf);
            }
        }
    }
    control.RefreshRows();
}

HWND CreateHostWindow()
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = L"RuxBench.Host";
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, L"RuxBench.Host", L"", WS_POPUP | WS_VISIBLE, 0, 0, 2 * kWidth, kHeight, nullptr,
                           nullptr, nullptr, nullptr);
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
    HWND host = CreateHostWindow();
    CComPtr<ChartControlDouble> control = MakeComObject<ChartControlDouble>();
    tasktree_tests::RecordingOwner owner;
    TaskTreeWindow tree(owner, owner);
    tree.Create(host, RECT{0, 0, kWidth, kHeight}, 1);
    tree.AddColumn(L"sPrior", 30, false, RGB(240, 240, 240), nullptr);
    tree.AddColumn(L"sTree", 1000, true, RGB(255, 255, 255), nullptr);
    tree.Tree().SetRedraw(false);
    BuildProject(*control, tree.Tree(), size);
    tree.Tree().SetRedraw(true);
    control->SetScrollRow(control->RowCount() / 2);
    tree.Tree().ScrollVertically(SB_THUMBTRACK, control->RowCount() / 2 * ChartControlDouble::kRowHeight);

    CComPtr<RuxGanttChartPane> pane = MakeComObject<RuxGanttChartPane>();
    pane->CreatePaneWindow(host, RECT{kWidth, 0, 2 * kWidth, kHeight});
    pane->SetGanttChartControl(control);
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
    control->Tree()->GetTask(4, &first);
    double duration = 3;
    Median("chart_paint_after_edit", size, [&] {
        duration = duration == 3 ? 4 : 3;
        first->put_Duration(duration);
        pane->PaintTo(canvas.dc);
    });
    Median("tree_paint", size, [&] { tree.PaintTo(canvas.dc); });

    pane->SetGanttChartControl(nullptr);
    DestroyWindow(host);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    char registry[] = "/tmp/pane_bench_registry_XXXXXX";
    if (std::getenv("RUX_REGISTRY_DIR") == nullptr && mkdtemp(registry) != nullptr)
        setenv("RUX_REGISTRY_DIR", registry, 1);
    QApplication application(argc, argv);
    const long size = argc > 1 ? std::atol(argv[1]) : 10000;

    CComPtr<RuxCalendars> calendars = MakeComObject<RuxCalendars>();
    CComPtr<ICalendar> standard;
    calendars->Add(CComBSTR(L"Standard"), &standard);
    ModelContext::SetDefaultCalendar(standard);
    Run(size);
    ModelContext::SetDefaultCalendar(nullptr);
    return 0;
}
