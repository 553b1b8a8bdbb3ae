// Times the painting of the chart for a project of N tasks: a three-level tree
// with a finish-to-start chain under every second-level task, shown at three
// zoom levels and scrolled to the middle rows.
// Prints "<step> <N> <milliseconds>" lines, each the median of 20 paints.

#include "chart/control/ganttpane/ChartPainter.h"
#include "chart/control/ganttpane/tests/ChartControlDouble.h"
#include "chart/model/calendars/RuxCalendars.h"
#include "chart/model/core/ModelContext.h"

#include <QGuiApplication>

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
constexpr LONG kWidth = 1600;
constexpr LONG kHeight = 1000;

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

// Roots and second-level tasks both number about the cube root; the leaves take the rest.
void BuildProject(ChartControlDouble& control, long size)
{
    const long roots = std::max(1L, std::lround(std::cbrt(static_cast<double>(size))));
    const long middles = roots * roots;
    const long leaves = std::max(0L, size - roots - middles);
    long made = 0;
    for (long r = 0; r < roots; ++r) {
        CComPtr<ITask> root = control.AddTask(0, L"phase", kFirstMonday, kFirstMonday + 1);
        for (long m = 0; m < roots; ++m) {
            CComPtr<ITask> middle = control.AddTask(Id(root), L"stage", kFirstMonday, kFirstMonday + 1);
            const long count = leaves / middles + (r * roots + m < leaves % middles ? 1 : 0);
            LONG previous = 0;
            for (long l = 0; l < count; ++l, ++made) {
                const DATE start = kFirstMonday + (made % 300);
                CComPtr<ITask> leaf = control.AddTask(Id(middle), L"work", start, start + 3);
                if (previous != 0)
                    control.Tree()->DependencyLink(previous, Id(leaf), dtFinishToStart);
                previous = Id(leaf);
            }
        }
    }
    control.RefreshRows();
}

struct Zoom {
    const char* name;
    RuxTimelineSubperiodType subperiod;
    DATE days;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    char registry[] = "/tmp/pane_bench_registry_XXXXXX";
    if (std::getenv("RUX_REGISTRY_DIR") == nullptr && mkdtemp(registry) != nullptr)
        setenv("RUX_REGISTRY_DIR", registry, 1);
    QGuiApplication application(argc, argv);
    const long size = argc > 1 ? std::atol(argv[1]) : 10000;

    CComPtr<RuxCalendars> calendars = MakeComObject<RuxCalendars>();
    CComPtr<ICalendar> standard;
    calendars->Add(CComBSTR(L"Standard"), &standard);
    ModelContext::SetDefaultCalendar(standard);
    {
        CComPtr<ChartControlDouble> control = MakeComObject<ChartControlDouble>();
        BuildProject(*control, size);
        control->SetScrollRow(control->RowCount() / 2);

        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, kWidth, kHeight);
        HGDIOBJ old = SelectObject(dc, bitmap);
        ChartDrawingTools tools;
        ChartLayout layout;
        const Zoom zooms[] = {{"chart_paint_days", stDay, 28}, {"chart_paint_weeks", stWeek, 120}, {"chart_paint_months", stMonth, 730}};
        for (const Zoom& zoom : zooms) {
            ChartTimeCells time;
            time.subperiod = zoom.subperiod;
            time.scale = ChartDateScale(kFirstMonday + 100, kFirstMonday + 100 + zoom.days, 0, kWidth);
            Median(zoom.name, size, [&] {
                layout.Rebuild(ChartLayoutInput{control, zoom.subperiod, time.scale, kHeight, 0});
                layout.BuildLinks();
                ChartPainter(tools).DrawChart(dc, RECT{0, 0, kWidth, kHeight}, layout, time);
            });
            if (zoom.subperiod != stDay)
                continue;
            // The paint's three parts apart, to show where its time goes.
            Median("chart_layout", size, [&] { layout.Rebuild(ChartLayoutInput{control, zoom.subperiod, time.scale, kHeight, 0}); });
            Median("chart_links", size, [&] { layout.BuildLinks(); });
            Median("chart_draw", size, [&] { ChartPainter(tools).DrawChart(dc, RECT{0, 0, kWidth, kHeight}, layout, time); });
        }
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    ModelContext::SetDefaultCalendar(nullptr);
    return 0;
}
