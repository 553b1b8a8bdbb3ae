// Times the map document adapter on maps the map add-in exported from the
// generated plan of N leaf tasks (bench/plans: three levels, links as
// relationships, about 1.1 N topics), with a resource of its own on every task.
// Steps: "open" (FileOpen: the map program opens the file and the adapter
// rebuilds the document, progress shown), the steps of the other files of this
// folder when built in, and "save" (FileSave of the map). Beside "open" and
// "save" go their processor and system time, page faults and peak memory.
//
//   mm6_bench [N ...]     (default 1000 10000 100000)

#include "bench/mm6/Mm6Bench.h"

#include "addins/exchange/mapferry/MapExport.h"
#include "bench/plans/PlanGenerator.h"
#include "bench/support/BenchModules.h"
#include "bench/support/BenchTiming.h"
#include "common/files/InstanceFolder.h"
#include "common/files/WidePath.h"
#include "platform/oleaut/text/ComBstr.h"

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

using rux::common::InstanceFolder;
using rux::common::WideFromPath;
using rux::mm6adapter::RuxMm5Adapter;
using rux::mm6bench::BenchMap;
using rux::xmladapter::ControlDocumentHost;

namespace fs = std::filesystem;

namespace {

void Collect(ITasks* tasks, std::vector<CComPtr<ITask>>& into)
{
    LONG count = 0;
    tasks->get_Count(&count);
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ITask> task;
        CComPtr<ITasks> subtasks;
        tasks->Item(i, &task);
        into.push_back(task);
        if (SUCCEEDED(task->get_Subtasks(&subtasks)) && subtasks)
            Collect(subtasks, into);
    }
}

// Times a step and prints, beside it, the processor time it took, the pages it
// touched for the first time (minor faults, a large page counting once) and the
// process's peak memory so far: with the system's share of the time, what shows
// how much of a step is the kernel handing out fresh memory.
void TimeStepWithMemory(const char* step, long size, const std::function<void()>& work)
{
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    TimeStep(step, size, 1, work);
    getrusage(RUSAGE_SELF, &after);
    const auto ms = [](const rusage& usage) {
        return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
               (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    };
    const auto systemMs = [](const rusage& usage) {
        return usage.ru_stime.tv_sec * 1e3 + usage.ru_stime.tv_usec / 1e3;
    };
    std::printf("%s_cpu_ms %ld %.1f\n", step, size, ms(after) - ms(before));
    std::printf("%s_system_ms %ld %.1f\n", step, size, systemMs(after) - systemMs(before));
    std::printf("%s_faults %ld %ld\n", step, size, after.ru_minflt - before.ru_minflt);
    std::printf("%s_peak_mb %ld %.1f\n", step, size, PeakMegabytes());
    std::fflush(stdout);
}

// The plan with a resource of its own on every task, exported as a map.
void WriteMap(long size, const fs::path& map)
{
    ControlDocumentHost host;
    CheckResult(host.Create(), "Create");
    host.Control()->SetRedrawTree(VARIANT_FALSE);
    rux::bench::BuildPlan(host, size, rux::bench::PlanForm::Scheduled);
    std::vector<CComPtr<ITask>> all;
    CComPtr<ITasks> roots;
    host.Tree()->get_RootTasks(&roots);
    Collect(roots, all);
    CComPtr<IResources> resources = host.Resources();
    for (std::size_t index = 0; index < all.size(); ++index) {
        CComPtr<IResource> resource;
        CComPtr<ITaskResources> assigned;
        CComPtr<ITaskResource> assignment;
        CheckResult(resources->Add(CComBSTR((L"resource " + std::to_wstring(index + 1)).c_str()), &resource), "Add");
        all[index]->get_Resources(&assigned);
        assigned->Add(resource, &assignment);
    }
    host.Control()->SetRedrawTree(VARIANT_TRUE);
    InstanceFolder working(L"Export");
    CheckResult(rux::mapferry::ExportMap(host.Document(), map, working, rux::mapferry::NewGuidSource()), "export");
}

void Run(long size, const fs::path& folder)
{
    const fs::path file = folder / ("bench-" + std::to_string(size) + ".mmap");
    WriteMap(size, file);
    CComPtr<RuxMm5Adapter> adapter = MakeComObject<RuxMm5Adapter>();
    ControlDocumentHost host;
    CheckResult(host.Create(adapter), "Create");
    HRESULT opened = E_FAIL;
    // As the main program opens a document: the tree is drawn once, after the rebuild.
    TimeStepWithMemory("open", size, [&] { opened = host.Open(WideFromPath(file)); });
    if (FAILED(opened)) {
        std::fprintf(stderr, "mm6_bench: FileOpen failed (0x%08X); the other steps need an open map\n",
                     unsigned(opened));
        return;
    }
    BenchMap map{size, host, *adapter, file, folder};
    if (RunMm6MapSteps)
        RunMm6MapSteps(map);
    if (RunMm6SyncSteps)
        RunMm6SyncSteps(map);
    HRESULT saved = E_FAIL;
    TimeStepWithMemory("save", size, [&] { saved = adapter->FileSave(); });
    CheckResult(saved, "FileSave");
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path folder = fs::temp_directory_path() / ("rux-mm6-bench-" + std::to_string(::getpid()));
    UseRunFolder(folder);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    CheckResult(ControlDocumentHost::RegisterModules(fs::path(argv[0]).parent_path()), "RegisterModules");
    RegisterModuleBeside(argv[0], "libruxmindmap.so"); // the map program the adapter launches
    for (long size : BenchSizes(argc, argv, {1000, 10000, 100000}))
        Run(size, folder);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
