// Times the map add-in on a project built through the chart control: the
// generated plan of N leaf tasks (bench/plans: a three-level tree with
// finish-to-start chains, about 1.1 N tasks), a resource of its own for every
// task, ink on every hundredth task and ten attachments. Steps: "export" (the whole package), "import" (that map into
// an empty document as one undo step), and "libxml2_parse" (libxml2 alone
// reading the same Document.xml into a tree, for scale). After the import it
// prints what the undo history holds as "import_undo_mb <N> <megabytes>" (the
// resident memory that clearing it gives back) and the peak of the import as
// "import_peak_mb". Then the steps of the other files of this folder, when
// they are built in; "map_bench --only ruxg N..." runs the version-1 import's alone.
//
//   map_bench [N ...]     (default 1000 10000 100000)

#include "adapters/xml/testhost/ControlDocumentHost.h"
#include "addins/exchange/mapferry/MapExport.h"
#include "addins/exchange/mapferry/MapImporter.h"
#include "bench/plans/PlanGenerator.h"
#include "bench/support/BenchModules.h"
#include "bench/support/BenchTiming.h"
#include "common/files/InstanceFolder.h"
#include "common/files/WidePath.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/zip/ZipReader.h"

#include <QApplication>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using rux::common::InstanceFolder;
using rux::common::WideFromPath;
using rux::xmladapter::ControlDocumentHost;

namespace fs = std::filesystem;

// Steps other files of this folder define; absent unless built in.
void RunStandinSteps(const fs::path& exportedMap, int n) __attribute__((weak));
void RunRuxgImport(int n) __attribute__((weak));

namespace {

// A short ink drawing in the published ink format, as base64.
constexpr const wchar_t* kInk = L"AAUcA4CABA==";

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

void Decorate(ControlDocumentHost& host, const std::vector<CComPtr<ITask>>& all, const fs::path& folder)
{
    CComPtr<IResources> resources = host.Resources();
    for (std::size_t index = 0; index < all.size(); ++index) {
        ITask* task = all[index];
        if (index % 100 == 99) {
            task->put_BitmappedTask(VARIANT_TRUE);
            task->put_TabletData(CComBSTR(kInk));
        }
        CComPtr<IResource> resource;
        CComPtr<ITaskResources> assigned;
        CComPtr<ITaskResource> assignment;
        CheckResult(resources->Add(CComBSTR((L"resource " + std::to_wstring(index + 1)).c_str()), &resource), "Add");
        task->get_Resources(&assigned);
        assigned->Add(resource, &assignment);
    }
    for (int n = 0; n < 10; ++n) {
        const fs::path file = folder / ("attachment" + std::to_string(n) + ".bin");
        std::ofstream(file, std::ios::binary) << std::string(20000, char('a' + n));
        CComPtr<IAttachments> list;
        CComPtr<IAttachment> added;
        all[all.size() * std::size_t(n) / 10]->get_Attachments(&list);
        CheckResult(list->Add(CComBSTR(WideFromPath(file)), CComBSTR(L"notes.txt"), &added), "attach");
    }
}

// The generated plan of N leaves (a three-level tree with chains), then a
// resource of its own for every task, ink on every hundredth and ten attachments.
void Build(ControlDocumentHost& host, long size, const fs::path& folder)
{
    host.Control()->SetRedrawTree(VARIANT_FALSE);
    rux::bench::BuildPlan(host, size, rux::bench::PlanForm::Scheduled);
    std::vector<CComPtr<ITask>> all;
    CComPtr<ITasks> roots;
    host.Tree()->get_RootTasks(&roots);
    Collect(roots, all);
    Decorate(host, all, folder);
    host.Control()->SetRedrawTree(VARIANT_TRUE);
    host.Control()->ClearUndoRedo();
}

void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double PeakSinceResetMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

void TimeLibxml2(long size, const fs::path& map)
{
    rux::zip::ZipReader zip;
    std::vector<std::uint8_t> xml;
    if (!zip.Open(map) || !zip.ReadEntry("Document.xml", &xml))
        CheckResult(E_FAIL, "Document.xml");
    const auto parse = [&] {
        xmlDocPtr document = xmlReadMemory(reinterpret_cast<const char*>(xml.data()), int(xml.size()), nullptr, nullptr,
                                           XML_PARSE_NONET | XML_PARSE_HUGE);
        if (document == nullptr)
            CheckResult(E_FAIL, "xmlReadMemory");
        xmlFreeDoc(document);
    };
    parse(); // the second run is timed: its memory is already taken from the system
    TimeStep("libxml2_parse", size, 2, parse);
}

void Run(long size, const fs::path& folder)
{
    const fs::path map = folder / ("bench-" + std::to_string(size) + ".mmap");
    InstanceFolder working(L"Export");
    {
        ControlDocumentHost host;
        CheckResult(host.Create(), "Create");
        Build(host, size, folder);
        TimeStep("export", size, 2, [&] {
            CheckResult(rux::mapferry::ExportMap(host.Document(), map, working, rux::mapferry::NewGuidSource()),
                        "export");
        });
    }
    {
        ControlDocumentHost host;
        CheckResult(host.Create(), "Create");
        const double before = ResidentMegabytes();
        ResetPeakMemory();
        TimeStep("import", size, 2, [&] {
            rux::mapferry::MapImporter importer(host.Document(), working);
            std::wstring message;
            host.Control()->BeginTransaction(CComBSTR(L"import"));
            const HRESULT hr = importer.Import(map, message);
            host.Control()->EndTransaction();
            CheckResult(hr == S_OK ? S_OK : E_FAIL, "import");
        });
        std::printf("import_peak_mb %ld %.1f\n", size, PeakSinceResetMegabytes());
        const double imported = ResidentMegabytes();
        host.Control()->ClearUndoRedo();
        std::printf("import_undo_mb %ld %.1f\n", size, imported - ResidentMegabytes());
        std::printf("import_resident_mb %ld %.1f\n", size, imported - before);
        std::fflush(stdout);
    }
    TimeLibxml2(size, map);
    if (RunStandinSteps)
        RunStandinSteps(map, int(size));
    if (RunRuxgImport)
        RunRuxgImport(int(size));
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path folder = fs::temp_directory_path() / ("rux-map-bench-" + std::to_string(::getpid()));
    UseRunFolder(folder);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    CheckResult(ControlDocumentHost::RegisterModules(fs::path(argv[0]).parent_path()), "RegisterModules");
    // "--only ruxg" runs the version-1 import steps alone.
    const bool ruxgOnly = argc > 2 && std::string(argv[1]) == "--only" && std::string(argv[2]) == "ruxg";
    for (long size : BenchSizes(argc, argv, {1000, 10000, 100000}, ruxgOnly ? 3 : 1)) {
        if (!ruxgOnly)
            Run(size, folder);
        else if (RunRuxgImport)
            RunRuxgImport(int(size));
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
