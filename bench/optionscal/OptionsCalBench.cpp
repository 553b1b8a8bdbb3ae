// Times the calendar and resource pool pages of the parameters sheet on a
// project of N tasks in finish-to-start chains of ten, on two calendars
// through N/10 resources: a holiday set on the calendar page with the
// reschedule of every task that follows, the page's month calendar painted
// with its day marks, and the pool page opening a pool file of N/10 resources
// that lists 100 projects. Prints "<step> <N> <milliseconds>" lines.

#include "app/options/calendarpage/RuxParametersCalendarPage.h"
#include "app/options/poolpage/RuxParametersResourcePool.h"
#include "bench/support/BenchModules.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/PropertySheet.h"
#include "platform/host/ControlHost.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/win/services/DialogServices.h"
#include "platform/win/windows/PaintApi.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using rux::calendarpage::RuxParametersCalendarPage;
using rux::options::ParametersSheetContext;
using rux::poolpage::PoolDocument;
using rux::poolpage::RuxParametersResourcePool;

namespace {

constexpr DATE kFirstMonday = 45292; // 1 January 2024
// Links per project follow from this: 1,000 tasks make 100 chains with nine links each, 900 in
// all.
constexpr int kChain = 10;

// Runs the step once and prints its wall time. The steady clock keeps a change of the system time
// out of the result, and the flush shows the line at once even when stdout is a pipe. A step that
// alters the project can't simply be repeated, so there is no averaging here.
double Time(const char* step, long size, const std::function<void()>& run)
{
    const auto started = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - started;
    std::printf("%s %ld %.2f\n", step, size, spent.count());
    std::fflush(stdout);
    return spent.count();
}

// For calls the measurement can't do without: a failure ends the process with exit code 1.
// std::exit doesn't unwind the stack, so the scratch folder stays behind and the next run's main
// clears it.
void Check(HRESULT hr, const char* what)
{
    if (FAILED(hr)) {
        std::fprintf(stderr, "%s failed: 0x%08x\n", what, static_cast<unsigned>(hr));
        std::exit(1);
    }
}

// A chart control hosted in a window of its own, as the program hosts it.
struct HostedChart {
    HostedChart()
    {
        frame = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        HWND host = nullptr;
        // The interface pointer lands in control, which the member initialisers have already set
        // to null before this body runs.
        Check(::ControlHost::Create(frame, RECT{0, 0, 800, 600}, WS_CHILD | WS_VISIBLE, 0, 1, L"RuxGanttChart2.Control",
                                    uuidof<IGanttChartControl>(), reinterpret_cast<void**>(&control), &host),
              "hosting the chart control");
    }
    ~HostedChart()
    {
        // The reference goes before the window that hosts the control. Left to the member's own
        // destructor, it would be released only after DestroyWindow.
        control.Release();
        DestroyWindow(frame);
    }
    HWND frame = nullptr;
    CComPtr<IGanttChartControl> control;
};

CComPtr<ICalendar> NightCalendar(IGanttChartControl* chart)
{
    CComPtr<ICalendars> calendars;
    Check(chart->get_Calendars(&calendars), "Calendars");
    CComPtr<ICalendar> night;
    Check(calendars->Add(CComBSTR(L"Night"), &night), "Calendars.Add");
    // Every hour of the week is written, so nothing depends on what a new calendar starts with.
    // Working time is hours 20 to 23 on weekdays 0 to 4: four hours a day, 20 a week.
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
    Check(chart->get_TaskTree(&tree), "TaskTree");
    Check(chart->get_Resources(&resources), "Resources");
    const CComPtr<ICalendar> night = NightCalendar(chart);
    std::vector<CComPtr<IResource>> people;
    // At least one resource is made even for fewer than ten tasks, because the assignment below
    // takes the index modulo people.size(). Below 20 tasks that single resource has index 0, so
    // nobody is on the night calendar.
    for (long index = 0; index < std::max(1L, size / 10); ++index) {
        CComPtr<IResource> person;
        Check(resources->Add(CComBSTR((L"person " + std::to_wstring(index)).c_str()), &person), "Resources.Add");
        if (index % 2)
            person->put_Calendar(night);
        people.push_back(person);
    }
    chart->BeginTransaction(CComBSTR(L"ucAddTask"));
    LONG previous = 0;
    for (long index = 0; index < size; ++index) {
        CComPtr<ITask> task;
        Check(tree->AddTask(0, -1, CComBSTR(L"task"), &task), "AddTask");
        task->put_StartDate(kFirstMonday);
        task->put_Duration(2);
        CComPtr<ITaskResources> assigned;
        CComPtr<ITaskResource> assignment;
        // With 1,000 tasks there are 100 resources: task 3 and task 103 both go to resource 3, and
        // neighbours within a chain alternate between the two calendars.
        if (SUCCEEDED(task->get_Resources(&assigned)))
            assigned->Add(people[size_t(index) % people.size()], &assignment);
        LONG id = 0;
        task->get_ID(&id);
        // Indexes 0, 10, 20 and so on start a chain and get no link, so the initial 0 in previous
        // is never passed as a task ID.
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
    // The page belongs to the caller and must outlive this sheet, which goes away on return.
    rux::dialogs::PropertySheet sheet(L"sPropSheetCaption");
    sheet.AddPage(page);
    // The runner has to be in place before DoModal, which then hands control to act instead of
    // waiting for a user. Each act in this file finishes by pressing OK or Cancel.
    rux::dialogs::ScopedModalRunner runner([&](QWidget&) { act(sheet); });
    sheet.DoModal();
}

// Two visits to the page: the first changes the calendar and is timed as a whole, the second
// measures painting alone and is cancelled. The order matters, since the second visit paints a
// project that already has the holiday.
void TimeCalendarPage(IGanttChartControl* chart, long size)
{
    ParametersSheetContext context;
    context.chart = chart;
    // The callback gives the page a fixed date, Monday 8 January 2024, so runs don't depend on the
    // day they are made. The day clicked below is the Tuesday after it.
    RuxParametersCalendarPage page(context, [] { return kFirstMonday + 7; });
    WithPage(page, [&](rux::dialogs::PropertySheet& sheet) {
        Time("holiday_apply", size, [&] {
            page.ClickDay(kFirstMonday + 8);
            page.ClickItem(RuxParametersCalendarPage::kNonworkingId);
            sheet.PressOK();
            // Read only after PressOK, as the page reports its change through the shared context.
            // The reschedule falls inside the timed step.
            if (context.calendarChanged)
                Reschedule(chart);
        });
    });
    RuxParametersCalendarPage again(context, [] { return kFirstMonday + 7; });
    WithPage(again, [&](rux::dialogs::PropertySheet& sheet) {
        const HWND month = again.MonthCalendar()->Window();
        std::vector<double> paints;
        for (int round = 0; round < 21; ++round) {
            const auto started = std::chrono::steady_clock::now();
            // Invalidating only marks the window; UpdateWindow makes it paint before returning,
            // which puts the painting between the two clock readings.
            InvalidateRect(month, nullptr, FALSE);
            UpdateWindow(month);
            paints.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
        }
        // Only the middle element has to be in place: of 21 times, index 10 has ten on either
        // side.
        std::nth_element(paints.begin(), paints.begin() + 10, paints.end());
        std::printf("month_paint %ld %.2f\n", size, paints[10]);
        std::fflush(stdout);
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
        // A null BSTR means an empty string, but std::wstring can't be built from a null pointer.
        return std::wstring(guid.m_str ? guid.m_str : L"");
    }
    std::optional<std::wstring> FileName() override { return file_; }
    void UnlinkPool() override {}

private:
    // Not a counted reference: the chart must outlive the page that owns this object.
    IGanttChartControl* chart_;
    std::wstring file_;
};

// Answers at once in place of the user, so that no dialog stops the run: message boxes get OK,
// file dialogs get path.
class ChosenFile final : public rux::win::IDialogProvider {
public:
    std::wstring path;
    int ShowMessageBox(const rux::win::MessageBoxRequest&) override { return IDOK; }
    rux::win::FileDialogAnswer ShowFileDialog(const rux::win::FileDialogRequest&) override { return {true, path, 1}; }
};

// A pool of N/10 resources listing 100 projects whose files exist.
std::wstring WritePool(const std::filesystem::path& folder, long size)
{
    // A separate chart, so the pooled resources don't enter the project being timed. It is closed
    // on return and only the files remain.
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
        // The temporary stream closes at the end of the statement, so the file is on disk before
        // the pool names it.
        std::ofstream(file) << "document";
        wchar_t guid[40];
        // Distinct for each project: number 99 gives {00000064-0000-4000-8000-000000000099}. That
        // is 38 characters and the terminator, within the 40 of the buffer.
        std::swprintf(guid, 40, L"{%08X-0000-4000-8000-%012d}", unsigned(project + 1), project);
        pool->SetFileNameByGuid(CComBSTR(guid), CComBSTR(file.wstring().c_str()));
    }
    const std::wstring path = (folder / "shared.pool").wstring();
    Check(pool->SaveResourcesPool(CComBSTR(path.c_str())), "SaveResourcesPool");
    return path;
}

void TimePoolPage(IGanttChartControl* chart, long size, const std::filesystem::path& folder)
{
    ChosenFile chosen;
    chosen.path = WritePool(folder, size);
    // Declared after chosen and so removed before it; the provider stays installed for the whole
    // visit to the page.
    rux::win::ScopedDialogProvider provider(chosen);
    const std::filesystem::path document = folder / "plan.rux3";
    std::ofstream(document) << "document";
    ParametersSheetContext context;
    context.chart = chart;
    RuxParametersResourcePool page(context, std::make_unique<SavedDocument>(chart, document.wstring()));
    WithPage(page, [&](rux::dialogs::PropertySheet& sheet) {
        // Switching to a pool is left outside the timing, which covers only the click on Open with
        // the file choice it triggers.
        page.ClickItem(RuxParametersResourcePool::kUsePoolId);
        Time("pool_open", size, [&] { page.ClickItem(RuxParametersResourcePool::kOpenId); });
        sheet.PressCancel();
    });
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "rux-options-cal-bench";
    // Leftovers of an interrupted run would otherwise mix with this one's registry and files.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "registry");
    // Set ahead of the module registration below, which should write to this private registry.
    setenv("RUX_REGISTRY_DIR", (folder / "registry").c_str(), 1);
    // Qt reads the platform when QApplication is constructed. A value from the caller wins, so the
    // pages can be watched on a real display.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt sees only the program name, not the sizes. It keeps a reference to this variable, which
    // therefore has to live as long as qt.
    int qtArgc = 1;
    QApplication qt(qtArgc, argv);
    for (const char* module : {"libruxspread.so", "RuxGanttChartControl.so"})
        RegisterModuleBeside(argv[0], module);
    std::vector<long> sizes;
    // atol turns text that isn't a number into 0, which builds a project with one resource and no
    // tasks.
    for (int index = 1; index < argc; ++index)
        sizes.push_back(std::atol(argv[index]));
    if (sizes.empty())
        sizes = {1000, 10000};
    for (long size : sizes) {
        // A fresh control for each size, destroyed at the end of the round, so no tasks or
        // holidays carry over to the next.
        HostedChart chart;
        BuildProject(chart.control, size);
        TimeCalendarPage(chart.control, size);
        TimePoolPage(chart.control, size, folder);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
