// options_bench [N]: the parameters sheet on a document of N tasks in
// finish-to-start chains of 100, every other chain on a second calendar
// through its resources (N/10 of them), each step printed as
// "<step> <N> <milliseconds>":
//   open_sheet       the sheet made and shown, every page made;
//   apply_untouched  OK without edits, the tasks rescheduled as after any
//                    visit of the calendar page;
//   apply_hours      hours in a day 8 → 6, then OK.
// Runs in a registry of its own with the chart library, the spreadsheet and
// the XML document adapter registered.

#include "app/options/parameters/ParametersSheet.h"
#include "app/shell/GanttApplication.h"
#include "app/shell/ParametersSheetSite.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "bench/support/BenchModules.h"

#include "common/settings/SettingsStore.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/services/DialogServices.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace rux::shell;
using rux::options::ParametersSheet;
using rux::options::ParametersSheetContext;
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

} // namespace

int main(int argc, char** argv)
{
    const long count = argc > 1 ? std::atol(argv[1]) : 100000;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "rux-options-bench";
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
    auto begin = Clock::now();
    double shown = 0;
    RunSheet(central, [&](ParametersSheet& sheet) {
        sheet.Window()->show();
        QApplication::processEvents();
        shown = Milliseconds(begin);
        sheet.PressCancel();
    });
    std::printf("open_sheet %ld %.1f\n", count, shown);

    double applied = 0;
    RunSheet(central, [&](ParametersSheet& sheet) {
        sheet.Context().calendarChanged = true;
        begin = Clock::now();
        sheet.PressOK();
        applied = Milliseconds(begin);
    });
    std::printf("apply_untouched %ld %.1f\n", count, applied);

    RunSheet(central, [&](ParametersSheet& sheet) {
        sheet.Context().calendarChanged = true;
        begin = Clock::now();
        sheet.MainPage().SetItemText(rux::options::RuxParametersMainSheet::kHoursInDayId, L"6");
        sheet.PressOK();
        applied = Milliseconds(begin);
    });
    std::printf("apply_hours %ld %.1f\n", count, applied);

    central.put_IsModified(VARIANT_FALSE);
    application.OnAppExit();
    application.ExitInstance();
    std::filesystem::remove_all(folder);
    return 0;
}
