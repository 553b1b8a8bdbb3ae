// Times the project export on the generated plan of N leaf tasks (bench/plans:
// a three-level tree with finish-to-start chains, about 1.1 N tasks, one
// resource per sub-group): "export_direct" (the whole export into our project
// program's objects in this process: the new project, one row per task with
// its values and outline, then the links) and "project_save" (the program
// writing that project as its XML interchange file).
//
//   msproject_bench [N ...]     (default 1000 10000 100000)

#include "adapters/xml/testhost/ControlDocumentHost.h"
#include "addins/exchange/planferry/ProjectExport.h"
#include "bench/plans/PlanGenerator.h"
#include "bench/support/BenchModules.h"
#include "bench/support/BenchTiming.h"
#include "platform/msproject/model/ProjectXml.h"
#include "platform/msproject/objects/ProjectApplication.h"
#include "platform/msproject/objects/ProjectSession.h"

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

using rux::msproject::ProjectApplication;
using rux::msproject::ProjectSession;
using rux::xmladapter::ControlDocumentHost;

namespace fs = std::filesystem;

namespace {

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
    for (long size : BenchSizes(argc, argv, {1000, 10000, 100000}))
        Run(size, folder);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
