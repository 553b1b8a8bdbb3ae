// options_bench [N ...]: the parameters sheet and its calendar and resource
// pool pages, each step printed as "<step> <N> <milliseconds>".
// The sheet steps run on a document of N tasks (the first size given, 100,000
// when none is) in finish-to-start chains of 100, every other chain on a
// second calendar through its resources (N/10 of them):
//   open_sheet       the sheet made and shown, every page made;
//   apply_untouched  OK without edits, the tasks rescheduled as after any
//                    visit of the calendar page;
//   apply_hours      hours in a day 8 -> 6, then OK.
// The page steps run at each size given (1,000 and 10,000 when none is) on a
// hosted chart control with N tasks in chains of ten, on two calendars through
// N/10 resources:
//   holiday_apply    a holiday set on the calendar page, with the reschedule
//                    of every task that follows;
//   month_paint      the page's month calendar painted with its day marks
//                    (the median of 21 paints);
//   pool_open        the pool page opening a pool file of N/10 resources that
//                    lists 100 projects.
// Runs in a registry of its own with the chart library, the spreadsheet and
// the XML document adapter registered.

#include "app/options/calendarpage/RuxParametersCalendarPage.h"
#include "app/options/parameters/ParametersSheet.h"
#include "app/options/poolpage/RuxParametersResourcePool.h"
#include "app/shell/GanttApplication.h"
#include "app/shell/ParametersSheetSite.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "bench/support/BenchProgram.h"
#include "bench/support/BenchTiming.h"

#include "common/settings/SettingsStore.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/PropertySheet.h"
#include "platform/host/ControlHost.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/win/services/DialogServices.h"
#include "platform/win/windows/PaintApi.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace rux::shell;
using rux::calendarpage::RuxParametersCalendarPage;
using rux::options::ParametersSheet;
using rux::options::ParametersSheetContext;
using rux::poolpage::PoolDocument;
using rux::poolpage::RuxParametersResourcePool;

constexpr long kChainLength = 100;
constexpr DATE kFirstMonday = 45292; // 1 January 2024
constexpr int kChain = 10;

// The second calendar: the default one's copy without Friday afternoons.
CComPtr<ICalendar> NightShift(IGanttChartControl* chart)
{
    CComPtr<ICalendars> calendars;
    chart->get_Calendars(&calendars);
    CComPtr<ICalendar> copy;
    calendars->CreateCopy(0, CComBSTR(L"Night shift"), &copy);
    for (LONG hour = 12; hour < 24; ++hour)
        copy->SetHourInTemplateWeek(4, hour, VARIANT_FALSE);
    return copy;
}

void BuildChains(RuxGanttDisplayApplication& central, long count)
{
    IGanttChartControl* chart = central.ChartControl();
    CComPtr<ITaskTree> tree;
    central.get_TaskTree(&tree);
    CComPtr<IResources> resources;
    central.get_Resources(&resources);
    CComPtr<ICalendar> night = NightShift(chart);
    chart->SetRedrawTree(VARIANT_FALSE);
    const long resourceCount = count / 10 > 0 ? count / 10 : 1;
    std::vector<CComPtr<IResource>> people;
    for (long index = 0; index < resourceCount; ++index) {
        CComPtr<IResource> person;
        resources->Add(CComBSTR((L"Person " + std::to_wstring(index + 1)).c_str()), &person);
        if ((index / 10) % 2 == 1)
            person->put_Calendar(night);
        people.push_back(person);
    }
    const DATE start = 46076;
    LONG previous = 0;
    for (long index = 0; index < count; ++index) {
        CComPtr<ITask> task;
        tree->AddTask(0, -1, CComBSTR((L"Task " + std::to_wstring(index + 1)).c_str()), &task);
        task->put_StartDate(start);
        task->put_Duration(1 + index % 3);
        // Ten tasks of a chain share a resource, so chains alternate between the calendars.
        CComPtr<ITaskResources> assigned;
        task->get_Resources(&assigned);
        CComPtr<ITaskResource> assignment;
        assigned->Add(people[size_t((index / 10) % resourceCount)], &assignment);
        LONG id = 0;
        task->get_ID(&id);
        if (index % kChainLength != 0)
            tree->DependencyLink(previous, id, dtFinishToStart);
        previous = id;
    }
    chart->SetRedrawTree(VARIANT_TRUE);
    chart->ClearUndoRedo();
    CComPtr<IEnumTasks> all;
    LONG made = 0;
    if (SUCCEEDED(tree->EnumTasks(&all)))
        all->get_Count(&made);
    if (made != count) {
        std::fprintf(stderr, "options_bench: %ld tasks made of %ld\n", long(made), count);
        std::exit(1);
    }
}

// Runs the sheet on the central object's document; user acts while it is up.
void RunSheet(RuxGanttDisplayApplication& central, const std::function<void(ParametersSheet&)>& user)
{
    ParametersSheetContext context;
    context.application = static_cast<IApplication*>(&central);
    context.document = static_cast<IDocumentData*>(&central);
    context.adapter = central.CurrentAdapter();
    context.standalone = central.IsStandalone() != FALSE;
    ParametersSheetSite site(central);
    ParametersSheet sheet(std::move(context), site);
    sheet.SetChartControl(central.ChartControl());
    rux::dialogs::ScopedModalRunner runner([&](QWidget&) { user(sheet); });
    sheet.DoModal();
}

// A chart control hosted in a window of its own, as the program hosts it.
struct HostedChart {
    HostedChart()
    {
        frame = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        HWND host = nullptr;
        CheckResult(::ControlHost::Create(frame, RECT{0, 0, 800, 600}, WS_CHILD | WS_VISIBLE, 0, 1,
                                          L"RuxGanttChart2.Control", uuidof<IGanttChartControl>(),
                                          reinterpret_cast<void**>(&control), &host),
                    "hosting the chart control");
    }
    ~HostedChart()
    {
        control.Release();
        DestroyWindow(frame);
    }
    HWND frame = nullptr;
    CComPtr<IGanttChartControl> control;
};

CComPtr<ICalendar> NightCalendar(IGanttChartControl* chart)
{
    CComPtr<ICalendars> calendars;
    CheckResult(chart->get_Calendars(&calendars), "Calendars");
    CComPtr<ICalendar> night;
    CheckResult(calendars->Add(CComBSTR(L"Night"), &night), "Calendars.Add");
    for (LONG weekday = 0; weekday < 7; ++weekday)
        for (LONG hour = 0; hour < 24; ++hour)
            night->SetHourInTemplateWeek(weekday, hour, weekday < 5 && hour >= 20 ? VARIANT_TRUE : VARIANT_FALSE);
    return night;
}

// N tasks in chains of ten, every task with one of N/10 resources, the odd
// resources on the night calendar.
void BuildProject(IGanttChartControl* chart, long size)
{
    CComPtr<ITaskTree> tree;
    CComPtr<IResources> resources;
    CheckResult(chart->get_TaskTree(&tree), "TaskTree");
    CheckResult(chart->get_Resources(&resources), "Resources");
    const CComPtr<ICalendar> night = NightCalendar(chart);
    std::vector<CComPtr<IResource>> people;
    for (long index = 0; index < std::max(1L, size / 10); ++index) {
        CComPtr<IResource> person;
        CheckResult(resources->Add(CComBSTR((L"person " + std::to_wstring(index)).c_str()), &person), "Resources.Add");
        if (index % 2)
            person->put_Calendar(night);
        people.push_back(person);
    }
    chart->BeginTransaction(CComBSTR(L"ucAddTask"));
    LONG previous = 0;
    for (long index = 0; index < size; ++index) {
        CComPtr<ITask> task;
        CheckResult(tree->AddTask(0, -1, CComBSTR(L"task"), &task), "AddTask");
        task->put_StartDate(kFirstMonday);
        task->put_Duration(2);
        CComPtr<ITaskResources> assigned;
        CComPtr<ITaskResource> assignment;
        if (SUCCEEDED(task->get_Resources(&assigned)))
            assigned->Add(people[size_t(index) % people.size()], &assignment);
        LONG id = 0;
        task->get_ID(&id);
        if (index % kChain != 0)
            tree->DependencyLink(previous, id, dtFinishToStart);
        previous = id;
    }
    chart->EndTransaction();
    chart->ClearUndoRedo();
}

// What the sheet's apply step does with CalendarChanged set: every unfiltered task recomputed.
void Reschedule(IGanttChartControl* chart)
{
    chart->RefreshGanttChartPane();
    CComPtr<ITaskTree> tree;
    CComPtr<IEnumTasks> tasks;
    chart->get_TaskTree(&tree);
    tree->EnumTasks(&tasks);
    LONG count = 0;
    tasks->get_Count(&count);
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> task;
        VARIANT_BOOL filtered = VARIANT_FALSE;
        if (SUCCEEDED(tasks->Item(index, &task)) && SUCCEEDED(task->get_Filtered(&filtered)) && !filtered)
            task->RecalcStartEndDate();
    }
}

// Shows a page alone in a sheet and runs the action inside the sheet's modal loop.
void WithPage(rux::dialogs::PropertyPage& page, const std::function<void(rux::dialogs::PropertySheet&)>& act)
{
    rux::dialogs::PropertySheet sheet(L"sPropSheetCaption");
    sheet.AddPage(page);
    rux::dialogs::ScopedModalRunner runner([&](QWidget&) { act(sheet); });
    sheet.DoModal();
}

void TimeCalendarPage(IGanttChartControl* chart, long size)
{
    ParametersSheetContext context;
    context.chart = chart;
    RuxParametersCalendarPage page(context, [] { return kFirstMonday + 7; });
    WithPage(page, [&](rux::dialogs::PropertySheet& sheet) {
        TimeStep("holiday_apply", size, 2, [&] {
            page.ClickDay(kFirstMonday + 8);
            page.ClickItem(RuxParametersCalendarPage::kNonworkingId);
            sheet.PressOK();
            if (context.calendarChanged)
                Reschedule(chart);
        });
    });
    RuxParametersCalendarPage again(context, [] { return kFirstMonday + 7; });
    WithPage(again, [&](rux::dialogs::PropertySheet& sheet) {
        const HWND month = again.MonthCalendar()->Window();
        const double paint = MedianMilliseconds(21, [&](int) {
            InvalidateRect(month, nullptr, FALSE);
            UpdateWindow(month);
        });
        PrintStep("month_paint", size, paint, 2);
        sheet.PressCancel();
    });
}

// A saved document that is linked to nothing yet.
class SavedDocument final : public PoolDocument {
public:
    SavedDocument(IGanttChartControl* chart, std::wstring file) : chart_(chart), file_(std::move(file)) {}
    std::optional<bool> FileIsNew() override { return false; }
    bool Standalone() override { return true; }
    std::optional<bool> IsModified() override { return false; }
    void MarkModified() override {}
    std::optional<bool> IsDocOpen() override { return true; }
    std::optional<std::wstring> Guid() override
    {
        CComPtr<ITaskTree> tree;
        CComBSTR guid;
        chart_->get_TaskTree(&tree);
        tree->get_GUID(&guid);
        return std::wstring(guid.m_str ? guid.m_str : L"");
    }
    std::optional<std::wstring> FileName() override { return file_; }
    void UnlinkPool() override {}

private:
    IGanttChartControl* chart_;
    std::wstring file_;
};

class ChosenFile final : public rux::win::IDialogProvider {
public:
    std::wstring path;
    int ShowMessageBox(const rux::win::MessageBoxRequest&) override { return IDOK; }
    rux::win::FileDialogAnswer ShowFileDialog(const rux::win::FileDialogRequest&) override { return {true, path, 1}; }
};

// A pool of N/10 resources listing 100 projects whose files exist.
std::wstring WritePool(const std::filesystem::path& folder, long size)
{
    HostedChart source;
    CComPtr<IResources> resources;
    source.control->get_Resources(&resources);
    for (long index = 0; index < std::max(1L, size / 10); ++index) {
        CComPtr<IResource> person;
        resources->Add(CComBSTR((L"pooled " + std::to_wstring(index)).c_str()), &person);
    }
    CComPtr<IResourcesPool> pool;
    source.control->get_ResourcesPool(&pool);
    for (int project = 0; project < 100; ++project) {
        const std::filesystem::path file = folder / ("project" + std::to_string(project) + ".rux3");
        std::ofstream(file) << "document";
        wchar_t guid[40];
        std::swprintf(guid, 40, L"{%08X-0000-4000-8000-%012d}", unsigned(project + 1), project);
        pool->SetFileNameByGuid(CComBSTR(guid), CComBSTR(file.wstring().c_str()));
    }
    const std::wstring path = (folder / "shared.pool").wstring();
    CheckResult(pool->SaveResourcesPool(CComBSTR(path.c_str())), "SaveResourcesPool");
    return path;
}

void TimePoolPage(IGanttChartControl* chart, long size, const std::filesystem::path& folder)
{
    ChosenFile chosen;
    chosen.path = WritePool(folder, size);
    rux::win::ScopedDialogProvider provider(chosen);
    const std::filesystem::path document = folder / "plan.rux3";
    std::ofstream(document) << "document";
    ParametersSheetContext context;
    context.chart = chart;
    RuxParametersResourcePool page(context, std::make_unique<SavedDocument>(chart, document.wstring()));
    WithPage(page, [&](rux::dialogs::PropertySheet& sheet) {
        page.ClickItem(RuxParametersResourcePool::kUsePoolId);
        TimeStep("pool_open", size, 2, [&] { page.ClickItem(RuxParametersResourcePool::kOpenId); });
        sheet.PressCancel();
    });
}

// The sheet steps, on the program's own document.
int SheetSteps(long count)
{
    // A start without a document would wait in the start dialog.
    rux::common::SettingsStore::WriteSetting(L"DontShowStartScreen", 1);
    GanttApplication application;
    if (!application.InitInstance(CommandLine()))
        return 1;
    Settle();
    RuxGanttDisplayApplication& central = *application.Central();
    BuildChains(central, count);
    Settle();

    // Shown with every page made: the runner gets the sheet once DoModal has shown it.
    auto begin = BenchClock::now();
    double shown = 0;
    RunSheet(central, [&](ParametersSheet& sheet) {
        sheet.Window()->show();
        QApplication::processEvents();
        shown = MillisecondsSince(begin);
        sheet.PressCancel();
    });
    PrintStep("open_sheet", count, shown, 1);

    RunSheet(central, [&](ParametersSheet& sheet) {
        sheet.Context().calendarChanged = true;
        TimeStep("apply_untouched", count, 1, [&] { sheet.PressOK(); });
    });

    RunSheet(central, [&](ParametersSheet& sheet) {
        sheet.Context().calendarChanged = true;
        TimeStep("apply_hours", count, 1, [&] {
            sheet.MainPage().SetItemText(rux::options::RuxParametersMainSheet::kHoursInDayId, L"6");
            sheet.PressOK();
        });
    });

    central.put_IsModified(VARIANT_FALSE);
    application.OnAppExit();
    application.ExitInstance();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    BenchProgram program(argv, "rux-options-bench", {"libruxspread.so", "RuxGanttChartControl.so", "RuxXmlAdapter.so"},
                         IDNO);

    if (SheetSteps(BenchSize(argc, argv, 100000)) != 0)
        return 1;
    for (long size : BenchSizes(argc, argv, {1000, 10000})) {
        HostedChart chart;
        BuildProject(chart.control, size);
        TimeCalendarPage(chart.control, size);
        TimePoolPage(chart.control, size, program.Folder());
    }
    return 0;
}
