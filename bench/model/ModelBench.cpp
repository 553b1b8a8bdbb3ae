// Times the project model on a project of N tasks: a three-level tree whose
// leaves under every second-level task form a finish-to-start chain, and one
// resource paid by the day on the standard calendar for every leaf task.
// Prints "<step> <N> <milliseconds>" lines.
//
//   model_bench [--build-only] [N]     (default 10000)
//
// --build-only ends after the project is built and linked, for runs that
// compare those two steps with the chart control benchmark's.

#include "bench/support/BenchModules.h"
#include "bench/support/BenchTiming.h"
#include "chart/model/calendars/RuxCalendars.h"
#include "chart/model/core/ModelContext.h"
#include "chart/model/core/tests/HoursParametersMap.h"
#include "chart/model/core/tests/TaskTreeHost.h"
#include "chart/model/resources/resource/RuxResources.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/undo/RuxUndoManager.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

using rux::model::HoursParametersMap;
using rux::model::ModelContext;
using rux::model::RuxCalendars;
using rux::model::RuxResources;
using rux::model::RuxUndoManager;
using rux::model::TaskTreeHost;

namespace {

bool Check(HRESULT hr, const char* what)
{
    if (FAILED(hr)) {
        std::fprintf(stderr, "%s failed: 0x%08x\n", what, static_cast<unsigned>(hr));
        std::exit(1);
    }
    return true;
}

struct Shape {
    long roots;
    long middlesPerRoot;
    std::vector<long> leavesPerMiddle;
};

// Roots and second-level tasks both number about the cube root; the leaves take the rest.
Shape ShapeFor(long size)
{
    Shape shape;
    shape.roots = std::max(1L, std::lround(std::cbrt(static_cast<double>(size))));
    shape.middlesPerRoot = shape.roots;
    const long middles = shape.roots * shape.middlesPerRoot;
    const long leaves = std::max(0L, size - shape.roots - middles);
    for (long i = 0; i < middles; ++i)
        shape.leavesPerMiddle.push_back(leaves / middles + (i < leaves % middles ? 1 : 0));
    return shape;
}

LONG Add(ITaskTree* tree, LONG parent)
{
    CComPtr<ITask> task;
    Check(tree->AddTask(parent, -1, CComBSTR(L"task"), &task), "AddTask");
    LONG id = 0;
    task->get_ID(&id);
    return id;
}

} // namespace

int main(int argc, char** argv)
{
    // The critical-path switch is a setting: keep it out of the user's own registry.
    UseOwnRegistry("model_bench");
    const bool buildOnly = argc > 1 && std::strcmp(argv[1], "--build-only") == 0;
    const long size = buildOnly ? BenchSize(argc - 1, argv + 1, 10000) : BenchSize(argc, argv, 10000);
    CComPtr<TaskTreeHost> host = TaskTreeHost::Create();
    ITaskTree* tree = host->Tree();
    // As the chart control: one standard calendar for the dates, and no recording of notifications.
    CComPtr<RuxCalendars> calendars = MakeComObject<RuxCalendars>();
    CComPtr<ICalendar> standard;
    Check(calendars->Add(CComBSTR(L"Standard"), &standard), "Calendars::Add");
    ModelContext::SetDefaultCalendar(standard);
    host->tree.SetSinks(nullptr, nullptr, nullptr, nullptr);
    ModelContext::WithdrawTransactionEvents(&host->sinks);
    CComPtr<HoursParametersMap> parameters = HoursParametersMap::Publish();
    // The control's resource collection, handed to the tree before any task is made.
    RuxResources resources(static_cast<IUnknown*>(host.p));
    resources.Unassigned().StoreCalendar(standard);
    resources.SetCalendars(calendars);
    resources.SetTaskTree(&host->tree);
    host->tree.SetResources(&resources);
    const Shape shape = ShapeFor(size);

    // Tasks first, then the links: the two halves of building the project.
    std::vector<std::vector<LONG>> chains;
    TimeStep("build_tasks", size, 1, [&] {
        std::size_t middle = 0;
        for (long r = 0; r < shape.roots; ++r) {
            const LONG root = Add(tree, 0);
            for (long m = 0; m < shape.middlesPerRoot; ++m, ++middle) {
                const LONG parent = Add(tree, root);
                chains.emplace_back();
                for (long l = 0; l < shape.leavesPerMiddle[middle]; ++l)
                    chains.back().push_back(Add(tree, parent));
            }
        }
    });
    TimeStep("link_chains", size, 1, [&] {
        for (const std::vector<LONG>& chain : chains)
            for (std::size_t i = 1; i < chain.size(); ++i)
                Check(tree->DependencyLink(chain[i - 1], chain[i], dtFinishToStart), "DependencyLink");
    });
    if (buildOnly) {
        RuxUndoManager::Instance().Clear();
        ModelContext::SetDefaultCalendar(nullptr);
        return 0;
    }
    std::vector<CComPtr<IResource>> workers;
    TimeStep("add_resources", size, 1, [&] {
        for (const std::vector<LONG>& chain : chains)
            for (std::size_t i = 0; i < chain.size(); ++i) {
                CComPtr<IResource> worker;
                Check(resources.Add(CComBSTR(L"worker"), &worker), "Resources::Add");
                Check(worker->put_Unit(CComBSTR(L"daily")), "Unit");
                Check(worker->put_Cost(100), "Cost");
                workers.push_back(worker);
            }
    });
    TimeStep("assign_resources", size, 1, [&] {
        std::size_t next = 0;
        for (const std::vector<LONG>& chain : chains)
            for (LONG id : chain) {
                CComPtr<ITask> task;
                CComPtr<ITaskResources> assignments;
                CComPtr<ITaskResource> assignment;
                Check(tree->GetTask(id, &task), "GetTask");
                Check(task->get_Resources(&assignments), "Resources");
                Check(assignments->Add(workers[next++], &assignment), "TaskResources::Add");
            }
    });
    const LONG firstLeaf = chains.front().front();

    CComPtr<ITask> first;
    Check(tree->GetTask(firstLeaf, &first), "GetTask");
    TimeStep("change_first_duration", size, 1, [&] { Check(first->put_Duration(3.0), "Duration"); });
    TimeStep("critical_path", size, 1, [&] { Check(tree->put_CriticalPath(VARIANT_TRUE), "CriticalPath"); });
    TimeStep("project_cost", size, 1, [&] {
        double cost = 0;
        Check(tree->GetProjectCost(&cost), "GetProjectCost");
        if (cost <= 0)
            Check(E_FAIL, "project cost of the assigned resources");
    });
    // Without the tree window there is no row list; the tree's enumeration of every task stands in.
    TimeStep("enumerate_tasks", size, 1, [&] {
        CComPtr<IEnumTasks> tasks;
        Check(tree->EnumTasks(&tasks), "EnumTasks");
        LONG count = 0;
        tasks->get_Count(&count);
        for (LONG i = 0; i < count; ++i) {
            CComPtr<ITask> task;
            Check(tasks->Item(i, &task), "Item");
        }
    });
    RuxUndoManager& history = RuxUndoManager::Instance();
    TimeStep("undo_100", size, 1, [&] {
        for (int i = 0; i < 100; ++i)
            Check(history.Undo(), "Undo");
    });
    TimeStep("redo_100", size, 1, [&] {
        for (int i = 0; i < 100; ++i)
            Check(history.Redo(), "Redo");
    });
    tree->put_CriticalPath(VARIANT_FALSE);
    history.Clear();
    ModelContext::SetDefaultCalendar(nullptr);
    return 0;
}
