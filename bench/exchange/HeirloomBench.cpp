// ruxg_import: an N-task version-1 document (a three-level tree, chains of
// links, a resource and an assignment for every task) read into a new document
// over the chart control, as the import command reads it, in one undo step.
// Also prints the memory the import added, the undo history included.
// First ruxg_import_flat: N tasks without subtasks, links or resources read
// the same way, then ruxg_import_flat_events: the events the import left handled.

#include "adapters/xml/testhost/ControlDocumentHost.h"
#include "addins/exchange/heirloom/VersionOneImport.h"
#include "bench/support/BenchTiming.h"
#include "platform/oleaut/text/ComBstr.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Ten root tasks, each holding groups of ten leaves; each leaf is linked to
// the next leaf of its group (a chain); a resource for every ten tasks, and
// the first leaf of each group assigned one.
std::filesystem::path WriteVersionOneFile(int tasks)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "ruxg_import_bench.ruxg";
    std::ofstream out(file, std::ios::binary);
    out << "<?xml version=\"1.0\"?>\n<project name=\"Bench\">\n<tasks>\n";
    int id = 0;
    std::vector<int> firstLeaves;
    const int perRoot = std::max(12, tasks / 10);
    for (int root = 0; root < 10 && id < tasks; ++root) {
        const int rootEnd = id + perRoot;
        out << "<task id=\"" << ++id << "\" name=\"Phase " << root << "\">\n";
        while (id + 11 <= rootEnd && id + 11 <= tasks) {
            ++id;
            out << "<task id=\"" << id << "\" name=\"Group " << id << "\">\n";
            firstLeaves.push_back(id + 1);
            for (int leaf = 0; leaf < 10; ++leaf) {
                ++id;
                out << "<task id=\"" << id << "\" name=\"Leaf " << id << "\" start=\"5.3.2004.4\" duration=\"1\">";
                if (leaf < 9)
                    out << "<depend id=\"" << id + 1 << "\" type=\"2\"/>";
                out << "</task>\n";
            }
            out << "</task>\n";
        }
        out << "</task>\n";
    }
    out << "</tasks>\n<resources>\n";
    for (int resource = 1; resource <= tasks / 10; ++resource)
        out << "<resource id=\"" << resource << "\" name=\"Resource " << resource << "\" cost=\"10\"/>\n";
    out << "</resources>\n<allocations>\n";
    const int resources = std::max(1, tasks / 10);
    for (std::size_t group = 0; group < firstLeaves.size(); ++group)
        out << "<allocation task-id=\"" << firstLeaves[group] << "\" resource-id=\"" << group % resources + 1
            << "\"/>\n";
    out << "</allocations>\n</project>\n";
    return file;
}

// N tasks at the top level, nothing else.
std::filesystem::path WriteFlatFile(int tasks)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "ruxg_import_flat_bench.ruxg";
    std::ofstream out(file, std::ios::binary);
    out << "<?xml version=\"1.0\"?>\n<project name=\"Flat\">\n<tasks>\n";
    for (int id = 1; id <= tasks; ++id)
        out << "<task id=\"" << id << "\" name=\"Task " << id << "\" start=\"5.3.2004\" duration=\"1\"/>\n";
    out << "</tasks>\n</project>\n";
    return file;
}

void Import(rux::xmladapter::ControlDocumentHost& host, const std::filesystem::path& file)
{
    if (FAILED(rux::heirloom::ImportVersionOneFile(host.Document(), file, CComBSTR(L"Import")))) {
        std::fprintf(stderr, "ruxg_import: the generated file was refused\n");
        std::abort();
    }
}

} // namespace

void RunRuxgImport(int tasks)
{
    const std::filesystem::path file = WriteVersionOneFile(tasks);
    // The chart library and the spreadsheet beside the bench, registered for the host.
    static const HRESULT registered = rux::xmladapter::ControlDocumentHost::RegisterModules(
        std::filesystem::read_symlink("/proc/self/exe").parent_path());
    rux::xmladapter::ControlDocumentHost host;
    if (FAILED(registered) || FAILED(host.Create())) {
        std::fprintf(stderr, "ruxg_import: the chart control cannot be created\n");
        std::abort();
    }
    const std::filesystem::path flat = WriteFlatFile(tasks);
    TimeStep("ruxg_import_flat", tasks, 0, [&] { Import(host, flat); });
    TimeStep("ruxg_import_flat_events", tasks, 0, [] { QApplication::processEvents(); });
    std::filesystem::remove(flat);
    host.Tree()->DeleteAllTasks();

    const double before = ResidentMegabytes();
    TimeStep("ruxg_import", tasks, 0, [&] { Import(host, file); });
    // What the imported document and its one undo step hold, in megabytes.
    std::printf("ruxg_import_memory_mb %d %.0f\n", tasks, ResidentMegabytes() - before);
    std::filesystem::remove(file);
}
