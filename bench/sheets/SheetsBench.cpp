// sheets_bench <N>: times the chart control's spreadsheet pages over a project
// of N tasks: filling the resources sheet with N/10 resources, one cost typed
// into it and written back through undo, the workbook buffer saved and loaded
// with an N-row user sheet, and 100 cells recalculated that call PROJECTCOST
// and PROJECTDURATION. Prints "<step> <N> <milliseconds>".

#include "chart/model/core/tests/HoursParametersMap.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "chart/sheets/grids/RuxGrids.h"
#include "chart/sheets/grids/tests/SheetsOwnerDouble.h"
#include "platform/spread/control/SpreadControl.h"
#include "platform/spread/control/SpreadInterfaces.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

using rux::model::HoursParametersMap;
using rux::model::ResourceModelHost;
using rux::model::RuxTask;
using rux::model::RuxTaskProperties;
using rux::model::RuxUndoManager;
using rux::sheets::I4;
using rux::sheets::RuxGrids;
using rux::sheets::SheetsOwnerDouble;
using rux::sheets::SpreadCalls;

namespace {

// Runs the step once and cuts the time down to whole milliseconds, so 0.9 ms prints as 0.
template <class Step>
void Time(const char* name, int size, Step step)
{
    auto start = std::chrono::steady_clock::now();
    step();
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::printf("%s %d %lld\n", name, size, static_cast<long long>(elapsed.count()));
    // Flushed so that each result shows at once, even when the output goes to a pipe or a file.
    std::fflush(stdout);
}

// An automation date: whole days, with the time of day as the fraction.
constexpr DATE Monday = 45292;

} // namespace

int main(int argc, char** argv)
{
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    // Text that is no number becomes 0 and is refused here. The lower bound of 10 leaves n / 10 at
    // least one resource, whose row the cost edit needs.
    if (n < 10 || n > 1000000) {
        std::fprintf(stderr, "usage: sheets_bench <tasks from 10 to 1000000>\n");
        return 2;
    }
    // Settings go to a folder of the benchmark's own.
    const std::filesystem::path registry =
        std::filesystem::temp_directory_path() / ("sheets_bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(registry);
    // Set before any of the chart's objects is made; the process id in the name keeps runs side by
    // side apart.
    setenv("RUX_REGISTRY_DIR", registry.c_str(), 1);
    {
        // The objects live in a block of their own so that they are released before the registry
        // folder is removed.
        CComPtr<HoursParametersMap> parameters = HoursParametersMap::Publish();
        CComPtr<ResourceModelHost> host = ResourceModelHost::Create();
        SheetsOwnerDouble owner(*host);
        CComPtr<rux::spread::SpreadControl> spread = MakeComObject<rux::spread::SpreadControl>();
        CComPtr<RuxGrids> grids = MakeComObject<RuxGrids>();
        // The grids get a plain address; the owner is declared before them and so outlives this
        // pointer to them.
        grids->SetOwner(&owner);
        owner.Attach(grids);
        const SpreadCalls calls(spread.p);
        calls.Put(386, CComVariant(2));
        calls.Put(381, CComVariant(short(2)));
        calls.Put(9, CComVariant(false));
        grids->SetHostSink(spread.p);
        grids->ChartGrid()->ClearPages();

        for (int i = 0; i < n; ++i) {
            CComPtr<RuxTask> task = host->AddTask(L"task");
            RuxTaskProperties& dates = task->Properties();
            // Starts repeat after 200 days: task 205 starts on the same day as task 5.
            dates.startDate = Monday + i % 200;
            dates.endDate = dates.startDate + 2;
            // 16 hours expressed in days, about 0.67.
            dates.duration = 16.0 / 24;
        }
        // The dates were written straight into the properties, so the tree has to be told that its
        // range is out of date.
        host->Tree().MarkDateRangeStale();
        for (int i = 0; i < n / 10; ++i) {
            CComPtr<IResource> resource = host->AddResource((L"Resource " + std::to_wstring(i)).c_str());
            // Costs run from 10 to 59 and then repeat.
            resource->put_Cost(10 + i % 50);
        }
        // Emptied so that the count checked after the cost edit covers that edit alone.
        RuxUndoManager::Instance().Clear();

        owner.view = gcResourcesView;
        Time("fill_resources_sheet", n, [&] { grids->SetSheet(1); });
        Time("cost_edit_with_undo", n, [&] {
            calls.SetWorkingSheet(1);
            calls.Call(269, {I4(3), I4(1), CComVariant(99.0)});
            // The value is first written to column 3 of row 1; firing the edit event for the same
            // cell then plays the end of typing.
            spread->Fire(SpreadEvent::EditMode, {I4(3), I4(1), CComVariant(short(0)), CComVariant(true)});
        });
        // A wrong count is only reported; the remaining steps still run.
        if (RuxUndoManager::Instance().CountUndo() != 1)
            std::fprintf(stderr, "the cost edit was not one undo step\n");

        CComPtr<IGrid> sheet;
        grids->Add(CComBSTR(L"Rows"), &sheet);
        sheet->put_MaxRows(n);
        for (int row = 1; row <= n; ++row) {
            sheet->SetFloat(1, row, row * 0.5);
            sheet->SetText(2, row, CComVariant(L"text"));
        }
        // Kept across both steps: the load reads what the save wrote, so their order is fixed.
        CComBSTR buffer;
        Time("workbook_buffer_save", n, [&] { grids->get_PlainGridBuffer(&buffer); });
        Time("workbook_buffer_load", n, [&] {
            if (FAILED(grids->put_PlainGridBuffer(buffer)))
                std::fprintf(stderr, "the workbook buffer was refused\n");
        });

        // Added after the load, so that reading the buffer back does not touch this sheet.
        CComPtr<IGrid> functions;
        grids->Add(CComBSTR(L"Functions"), &functions);
        LONG page = 0;
        // The index is asked for because it depends on the sheets already there.
        functions->get_Index(&page);
        grids->SetSheet(page);
        // 100 cells at any N, each calling both functions, so only the project behind them grows.
        for (int row = 1; row <= 100; ++row)
            functions->SetText(1, row, CComVariant(L"=ProjectCost()+ProjectDuration()"));
        Time("recalc_project_functions", n, [&] { functions->ReCalc(); });

        // The event connection is cut while the control and the grids are both still alive.
        grids->UnadviseGridEvents();
    }
    std::filesystem::remove_all(registry);
    return 0;
}
