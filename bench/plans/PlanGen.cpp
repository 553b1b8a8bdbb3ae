// plan_gen folder [N ...]: writes the generated plans of N leaf tasks (default
// 1000 10000 100000) into the folder, both forms, as packages and as plain XML,
// through the program's own writer. Files already there are kept.
// plan_gen --dump folder [N ...]: then opens each of them and writes a dump of
// the model after the open beside it ("<file>.dump"), for comparing opens
// across changes; prints whether each form's package and plain XML open alike
// and whether the unscheduled form opens to the scheduled dates.

#include "adapters/xml/testhost/ControlDocumentHost.h"
#include "adapters/xml/testhost/ModelDump.h"
#include "bench/plans/PlanGenerator.h"
#include "bench/support/BenchTiming.h"
#include "common/files/WidePath.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using rux::bench::PlanForm;
using rux::bench::PlanPath;
using rux::common::WideFromPath;
using rux::xmladapter::ControlDocumentHost;
using rux::xmladapter::DumpDocument;

namespace fs = std::filesystem;

namespace {

// Opens the file and writes the dump of the model beside it; answers the dump.
std::wstring DumpOpened(ControlDocumentHost& host, const fs::path& file)
{
    if (FAILED(host.Open(WideFromPath(file)))) {
        std::fprintf(stderr, "plan_gen: %s does not open\n", file.c_str());
        std::exit(1);
    }
    const std::wstring dump = DumpDocument(host);
    // Its wide characters as they are: the dumps are compared byte by byte.
    std::ofstream(file.string() + ".dump", std::ios::binary)
        .write(reinterpret_cast<const char*>(dump.data()), std::streamsize(dump.size() * sizeof(wchar_t)));
    return dump;
}

const char* Alike(bool same)
{
    return same ? "alike" : "DIFFERENT";
}

void DumpPlans(ControlDocumentHost& host, const fs::path& folder, long size)
{
    std::wstring dumps[2][2];
    for (const PlanForm form : {PlanForm::Scheduled, PlanForm::Unscheduled})
        for (const bool package : {true, false})
            dumps[int(form)][package] = DumpOpened(host, PlanPath(folder, size, form, package));
    std::printf("%ld scheduled package and XML: %s; unscheduled package and XML: %s; unscheduled and scheduled: %s\n",
                size, Alike(dumps[0][0] == dumps[0][1]), Alike(dumps[1][0] == dumps[1][1]),
                Alike(dumps[0][0] == dumps[1][0]));
}

} // namespace

int main(int argc, char** argv)
{
    const bool dump = argc > 1 && std::string(argv[1]) == "--dump";
    const int first = dump ? 2 : 1;
    if (argc <= first) {
        std::fprintf(stderr, "usage: plan_gen [--dump] folder [N ...]\n");
        return 2;
    }
    const fs::path folder = argv[first];
    fs::create_directories(folder);
    if (std::getenv("RUX_REGISTRY_DIR") == nullptr)
        setenv("RUX_REGISTRY_DIR", (folder / "registry").c_str(), 1);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    if (FAILED(ControlDocumentHost::RegisterModules(fs::path(argv[0]).parent_path()))) {
        std::fprintf(stderr, "plan_gen: the modules beside the program cannot be registered\n");
        return 2;
    }
    const std::vector<long> sizes = BenchSizes(argc, argv, {1000, 10000, 100000}, first + 1);
    ControlDocumentHost host;
    if (FAILED(host.Create()))
        return 2;
    for (const long size : sizes) {
        rux::bench::WritePlans(host, folder, size);
        std::printf("%ld written\n", size);
        if (dump)
            DumpPlans(host, folder, size);
    }
    return 0;
}
