// Times the project export on the generated plan of N leaf tasks (bench/plans:
// a three-level tree with finish-to-start chains, about 1.1 N tasks, one
// resource per sub-group): "export_direct" (the whole export into our project
// program's objects in this process: the new project, one row per task with
// its values and outline, then the links) and "project_save" (the program
// writing that project as its XML interchange file) and, up to 10,000,
// "export_bridge" (the same export into our program `ruxproject` in a process
// of its own, started by the bridge on a bus of the bench's own; the calls per
// task and the program's start go to stderr).
//
//   msproject_bench [N ...]     (default 1000 10000 100000)

#include "adapters/xml/testhost/ControlDocumentHost.h"
#include "addins/exchange/planferry/ProjectExport.h"
#include "bench/plans/PlanGenerator.h"
#include "bench/support/BenchModules.h"
#include "bench/support/BenchTiming.h"
#include "peers/msproject/model/ProjectXml.h"
#include "peers/msproject/objects/ProjectApplication.h"
#include "peers/msproject/objects/ProjectSession.h"
#include "platform/bridge/Bridge.h"
#include "platform/bridge/tests/ClassServerEnd.h"
#include "platform/bridge/tests/PrivateBus.h"
#include "platform/com/activation/Activation.h"

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

using rux::msproject::ProjectApplication;
using rux::msproject::ProjectSession;
using rux::xmladapter::ControlDocumentHost;

namespace fs = std::filesystem;

namespace {

constexpr long kMostAcrossProcesses = 10000;

void RunAcrossProcesses(ControlDocumentHost& host, long size)
{
    CComPtr<IDispatch> program;
    const double started = MillisecondsOf([&] {
        CheckResult(CoCreateInstance(CLSID_ProjectApplication, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                     reinterpret_cast<void**>(&program)),
                    "starting ruxproject");
    });
    rux::planferry::ProjectExport exported(host.Document());
    const uint64_t before = bridge::CallsSent();
    const uint64_t waitedBefore = bridge::CallsWaitedFor();
    TimeStep("export_bridge", size, 1, [&] { CheckResult(exported.Run(program), "export across processes"); });
    const auto calls = static_cast<double>(bridge::CallsSent() - before);
    const auto waited = static_cast<double>(bridge::CallsWaitedFor() - waitedBefore);
    const double rows = double(std::max(exported.Rows(), 1L));
    std::fprintf(stderr,
                 "export_bridge %ld: %ld rows, %ld links, %.0f calls, %.2f calls per task, %.2f of them waited "
                 "for; start %.0f ms\n",
                 size, exported.Rows(), exported.Links(), calls, calls / rows, waited / rows, started);
    program.Release();
    EndClassServer(CLSID_ProjectApplication);
}

void Run(long size, const fs::path& folder)
{
    ControlDocumentHost host;
    CheckResult(host.Create(), "Create");
    host.Control()->SetRedrawTree(VARIANT_FALSE);
    rux::bench::BuildPlan(host, size, rux::bench::PlanForm::Scheduled);
    host.Control()->SetRedrawTree(VARIANT_TRUE);
    auto session = std::make_shared<ProjectSession>();
    CComPtr<ProjectApplication> program = MakeComObject<ProjectApplication>(session);
    rux::planferry::ProjectExport exported(host.Document());
    TimeStep("export_direct", size, 1, [&] { CheckResult(exported.Run(program), "export"); });
    std::fprintf(stderr, "export_direct %ld: %ld rows, %ld links\n", size, exported.Rows(), exported.Links());
    if (size <= kMostAcrossProcesses)
        RunAcrossProcesses(host, size);
    std::size_t bytes = 0;
    TimeStep("project_text", size, 1, [&] { bytes = rux::msproject::ProjectXmlText(*session->Active()).size(); });
    std::fprintf(stderr, "project_text %ld: %zu bytes\n", size, bytes);
    const fs::path file = folder / ("project-" + std::to_string(size) + ".xml");
    TimeStep("project_save", size, 1, [&] {
        std::string error;
        if (!rux::msproject::SaveProjectXml(*session->Active(), file, error))
            CheckResult(E_FAIL, error.c_str());
    });
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path folder = fs::temp_directory_path() / ("rux-msproject-bench-" + std::to_string(::getpid()));
    UseRunFolder(folder);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    CheckResult(ControlDocumentHost::RegisterModules(fs::path(argv[0]).parent_path()), "RegisterModules");
    const fs::path beside = fs::canonical("/proc/self/exe").parent_path();
    CheckResult(rux::msproject::ProjectProgramClasses().RegisterLocalServer((beside / "ruxproject").wstring()),
                "registering ruxproject");
    PrivateBus bus;
    if (bus.Address().empty())
        return 1;
    for (long size : BenchSizes(argc, argv, {1000, 10000, 100000}))
        Run(size, folder);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
