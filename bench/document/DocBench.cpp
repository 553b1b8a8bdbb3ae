// Times the XML adapter on a project of N tasks built through the chart
// control: a three-level tree, a finish-to-start chain under every
// second-level task, one resource per task, a note on every tenth task and
// two attachments. Measures saving and opening as a package and as plain
// XML, and, for scale, libxml2 alone parsing the same Document.xml into a
// tree. Prints "<step> <N> <milliseconds>" lines, the processor time the
// process spent in each open (its own work, less moved than the elapsed time by
// other programs on a busy machine) as "<open step>_cpu_ms <N> <milliseconds>",
// the page faults it met there (memory taken fresh from the system) as
// "<open step>_faults <N> <count>", the peak memory of the
// process while each open runs as "<open step>_peak_mb <N> <megabytes>", and
// the peak of the whole run after the opens as "peak_memory_mb <N> <megabytes>".
// "libxml2_sax" is libxml2 alone going through the same text as the reader
// does (its options, its chunks) with no handlers: the floor of an open.
//
//   doc_bench [N ...]     (default 1000 10000 100000)
//   doc_bench --plans folder [N ...]
//       opens the generated plans of N leaf tasks in the folder (written there
//       first when missing; default 1000 10000 100000): open_plan_package,
//       open_plan_xml, open_unscheduled_package, open_unscheduled_xml, and the
//       bare parses of the scheduled plan's text.

#include "adapters/xml/testhost/ControlDocumentHost.h"
#include "bench/plans/PlanGenerator.h"
#include "bench/support/BenchTiming.h"
#include "common/files/WidePath.h"
#include "platform/files/WholeFile.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/zip/ZipReader.h"

#include <QApplication>

#include <sys/resource.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using rux::bench::PlanForm;
using rux::bench::PlanPath;
using rux::common::WideFromPath;
using rux::xmladapter::ControlDocumentHost;

namespace fs = std::filesystem;

namespace {

CComPtr<ITask> Add(ITaskTree* tree, LONG parent, long number)
{
    CComPtr<ITask> task;
    CheckResult(tree->AddTask(parent, -1, CComBSTR((L"task " + std::to_wstring(number)).c_str()), &task), "AddTask");
    return task;
}

void Build(ControlDocumentHost& host, long size, const fs::path& folder)
{
    CComPtr<ITaskTree> tree = host.Tree();
    CComPtr<IResources> resources = host.Resources();
    host.Control()->SetRedrawTree(VARIANT_FALSE);
    const long roots = std::max(1L, std::lround(std::cbrt(double(size))));
    const long middles = roots * roots;
    const long leaves = std::max(0L, size - roots - middles);
    long number = 0, middle = 0;
    std::vector<CComPtr<ITask>> all;
    for (long r = 0; r < roots; ++r) {
        CComPtr<ITask> root = Add(tree, 0, ++number);
        LONG rootId = 0;
        root->get_ID(&rootId);
        all.push_back(root);
        for (long m = 0; m < roots; ++m, ++middle) {
            CComPtr<ITask> parent = Add(tree, rootId, ++number);
            LONG parentId = 0;
            parent->get_ID(&parentId);
            all.push_back(parent);
            const long count = leaves / middles + (middle < leaves % middles ? 1 : 0);
            LONG previous = 0;
            for (long l = 0; l < count; ++l) {
                CComPtr<ITask> leaf = Add(tree, parentId, ++number);
                LONG id = 0;
                leaf->get_ID(&id);
                if (previous != 0)
                    CheckResult(tree->DependencyLink(previous, id, dtFinishToStart), "DependencyLink");
                previous = id;
                all.push_back(leaf);
            }
        }
    }
    for (std::size_t index = 0; index < all.size(); ++index) {
        ITask* task = all[index];
        if (index % 10 == 0)
            task->put_Notes(
                CComBSTR(L"Check the delivery & call the supplier <before noon>.\r\nThen update the plan."));
        VARIANT_BOOL summary = VARIANT_FALSE;
        task->get_HasSubtasks(&summary);
        CComPtr<IResource> resource;
        CheckResult(resources->Add(CComBSTR((L"resource " + std::to_wstring(index + 1)).c_str()), &resource), "Add");
        if (!summary) {
            CComPtr<ITaskResources> assigned;
            CComPtr<ITaskResource> assignment;
            task->get_Resources(&assigned);
            CheckResult(assigned->Add(resource, &assignment), "assign");
        }
    }
    for (int attachment = 0; attachment < 2; ++attachment) {
        const fs::path file = folder / ("attachment" + std::to_string(attachment) + ".bin");
        std::ofstream(file, std::ios::binary) << std::string(200000, char('a' + attachment));
        CComPtr<IAttachments> list;
        CComPtr<IAttachment> added;
        all.back()->get_Attachments(&list);
        CheckResult(list->Add(CComBSTR(WideFromPath(file)), CComBSTR(file.filename().wstring().c_str()), &added),
                    "attach");
    }
    host.Control()->SetRedrawTree(VARIANT_TRUE);
    host.Control()->ClearUndoRedo();
}

// Starts a new peak of the process's resident memory at what it holds now.
void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The peak of resident memory since the last reset, from the kernel's account.
double PeakSinceResetMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

// Times an open and prints the process's peak memory while it ran.
void TimeOpen(const char* step, long size, ControlDocumentHost& host, const fs::path& file)
{
    ResetPeakMemory();
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    TimeStep(step, size, 2, [&] { CheckResult(host.Open(WideFromPath(file)), step); });
    getrusage(RUSAGE_SELF, &after);
    const auto ms = [](const rusage& usage) {
        return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
               (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    };
    std::printf("%s_cpu_ms %ld %.2f\n", step, size, ms(after) - ms(before));
    std::printf("%s_faults %ld %ld\n", step, size, after.ru_minflt - before.ru_minflt);
    std::printf("%s_peak_mb %ld %.1f\n", step, size, PeakSinceResetMegabytes());
}

// Document.xml of a package.
std::vector<std::uint8_t> DocumentText(const fs::path& package)
{
    rux::zip::ZipReader zip;
    std::vector<std::uint8_t> xml;
    if (!zip.Open(package) || !zip.ReadEntry("Document.xml", &xml))
        CheckResult(E_FAIL, "Document.xml");
    return xml;
}

// libxml2 alone reads the text into a tree and frees it, and goes through it
// as the reader does with no handlers. Each timed on the second run: like an
// open, which first frees the project it replaces, it then finds its memory
// already taken from the system.
void TimeBareParses(long size, const std::vector<std::uint8_t>& xml)
{
    const auto tree = [&] {
        xmlDocPtr document = xmlReadMemory(reinterpret_cast<const char*>(xml.data()), int(xml.size()), nullptr, nullptr,
                                           XML_PARSE_NONET | XML_PARSE_HUGE);
        if (document == nullptr)
            CheckResult(E_FAIL, "xmlReadMemory");
        xmlFreeDoc(document);
    };
    tree();
    TimeStep("libxml2_parse", size, 2, tree);
    // The reader's options and chunk size.
    constexpr int options = XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOCDATA | XML_PARSE_NOENT;
    constexpr std::size_t chunk = 64 * 1024, head = 4;
    const auto sax = [&] {
        xmlSAXHandler handlers{};
        handlers.initialized = XML_SAX2_MAGIC;
        const char* text = reinterpret_cast<const char*>(xml.data());
        xmlParserCtxtPtr context = xmlCreatePushParserCtxt(&handlers, nullptr, text, int(head), nullptr);
        xmlCtxtUseOptions(context, options);
        for (std::size_t offset = head; offset < xml.size(); offset += chunk) {
            const std::size_t size = std::min(chunk, xml.size() - offset);
            xmlParseChunk(context, text + offset, int(size), offset + size == xml.size() ? 1 : 0);
        }
        const bool wellFormed = context->wellFormed != 0;
        xmlFreeDoc(context->myDoc);
        xmlFreeParserCtxt(context);
        if (!wellFormed)
            CheckResult(E_FAIL, "the bare parse");
    };
    sax();
    TimeStep("libxml2_sax", size, 2, sax);
}

void Run(long size, const fs::path& folder)
{
    ControlDocumentHost host;
    CheckResult(host.Create(), "Create");
    Build(host, size, folder);
    const fs::path package = folder / "bench.rux3", plain = folder / "bench.xml";
    TimeStep("save_package", size, 2,
             [&] { CheckResult(host.Adapter()->FileSaveAs(CComBSTR(WideFromPath(package))), "save"); });
    TimeOpen("open_package", size, host, package);
    TimeStep("save_xml", size, 2,
             [&] { CheckResult(host.Adapter()->FileSaveAs(CComBSTR(WideFromPath(plain))), "save xml"); });
    TimeOpen("open_xml", size, host, plain);
    std::printf("peak_memory_mb %ld %.1f\n", size, PeakMegabytes());
    TimeBareParses(size, DocumentText(package));
}

// The generated plans of the size, both forms, package and plain XML.
void RunPlans(long size, const fs::path& folder)
{
    ControlDocumentHost host;
    CheckResult(host.Create(), "Create");
    rux::bench::WritePlans(host, folder, size);
    const char* steps[2][2] = {{"open_plan_xml", "open_plan_package"},
                               {"open_unscheduled_xml", "open_unscheduled_package"}};
    for (const PlanForm form : {PlanForm::Scheduled, PlanForm::Unscheduled})
        for (const bool package : {true, false})
            TimeOpen(steps[int(form)][package], size, host, PlanPath(folder, size, form, package));
    std::vector<std::uint8_t> text;
    if (!rux::files::ReadWholeFile(PlanPath(folder, size, PlanForm::Scheduled, false), text, std::size_t(1) << 31))
        CheckResult(E_FAIL, "reading the plain XML");
    TimeBareParses(size, text);
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path folder = fs::temp_directory_path() / ("rux-doc-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    if (std::getenv("RUX_REGISTRY_DIR") == nullptr)
        setenv("RUX_REGISTRY_DIR", (folder / "registry").c_str(), 1);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    CheckResult(ControlDocumentHost::RegisterModules(fs::path(argv[0]).parent_path()), "RegisterModules");
    const bool plans = argc > 2 && std::string(argv[1]) == "--plans";
    const int first = plans ? 3 : 1;
    for (long size : BenchSizes(argc, argv, {1000, 10000, 100000}, first)) {
        if (plans)
            RunPlans(size, argv[2]);
        else
            Run(size, folder);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
