// Times the template bar's work on projects of N tasks built through the
// chart control: listing a folder of 200 templates of 100 tasks with their
// pictures (template_list, N = 200), dropping a 1,000-task template at a date
// into an N-task project (template_apply), and saving the N-task project as a
// template through the adapter (template_export), beside saving it as a
// package for scale (save_package), both after one untimed write. Prints "<step> <N> <milliseconds>" lines.
//
//   thumb_bench [N ...]     (default 1000 10000 100000)

#include "adapters/xml/testhost/ControlDocumentHost.h"
#include "app/taskui/templates/TemplateExport.h"
#include "app/taskui/templates/TemplateListModel.h"
#include "bench/support/BenchTiming.h"
#include "common/files/WidePath.h"
#include "common/preview/PackagePreview.h"
#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/oleaut/text/ComBstr.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

using rux::common::WideFromPath;
using rux::templates::ExportSite;
using rux::templates::TemplateListModel;
using rux::xmladapter::ControlDocumentHost;

namespace fs = std::filesystem;

namespace {

// Groups of ten tasks under a summary task, each group a finish-to-start chain.
void Build(ControlDocumentHost& host, long size)
{
    CComPtr<ITaskTree> tree = host.Tree();
    host.Control()->SetRedrawTree(VARIANT_FALSE);
    LONG group = 0, previous = 0;
    for (long number = 0; number < size; ++number) {
        CComPtr<ITask> task;
        const CComBSTR name((L"task " + std::to_wstring(number + 1)).c_str());
        CheckResult(tree->AddTask(number % 10 == 0 ? 0 : group, -1, name, &task), "AddTask");
        LONG id = 0;
        task->get_ID(&id);
        if (number % 10 == 0) {
            group = id;
            previous = 0;
        } else {
            if (previous != 0)
                CheckResult(tree->DependencyLink(previous, id, dtFinishToStart), "DependencyLink");
            previous = id;
        }
    }
    host.Control()->SetRedrawTree(VARIANT_TRUE);
    host.Control()->ClearUndoRedo();
}

QImage TakeImage(HBITMAP bitmap)
{
    if (!bitmap)
        return {};
    const QImage* pixels = rux::gdi::BitmapPixels(bitmap);
    QImage image = pixels ? pixels->copy() : QImage();
    DeleteObject(bitmap);
    return image;
}

// A template of the size, written once by a host of its own.
fs::path WriteTemplate(const fs::path& folder, long size)
{
    const fs::path file = folder / ("template-" + std::to_string(size) + ".rux3");
    if (fs::exists(file))
        return file;
    ControlDocumentHost host;
    CheckResult(host.Create(), "Create");
    Build(host, size);
    CheckResult(host.Adapter()->FileSaveAs(CComBSTR(WideFromPath(file))), "save template");
    return file;
}

void TimeList(const fs::path& folder)
{
    const fs::path listed = folder / "listed";
    fs::create_directories(listed);
    const fs::path source = WriteTemplate(folder, 100);
    constexpr long count = 200;
    for (long index = 0; index < count; ++index)
        fs::copy_file(source, listed / ("Template " + std::to_string(index) + ".rux3"),
                      fs::copy_options::overwrite_existing);
    TemplateListModel model({
        [](const std::wstring& path) {
            HBITMAP bitmap = nullptr;
            rux::common::DrawPackagePreview(path, 32, 32, &bitmap);
            return TakeImage(bitmap);
        },
        [](const std::wstring&) { return QImage(); },
        [] { return QImage(); },
        [](const std::wstring& key) { return key; },
    });
    TimeStep("template_list", count, 2, [&] { model.FillTemplates(WideFromPath(listed)); });
    if (model.Items().size() != std::size_t(count))
        CheckResult(E_FAIL, "listing the templates");
}

void Run(long size, const fs::path& folder)
{
    const fs::path dropped = WriteTemplate(folder, 1000);
    ControlDocumentHost host;
    CheckResult(host.Create(), "Create");
    Build(host, size);
    const fs::path package = folder / "bench.rux3", exported = folder / "exported.rux3";
    TimeStep("template_apply", size, 2, [&] {
        CheckResult(host.Control()->LoadTemplate(CComBSTR(WideFromPath(dropped)), 46100.0, VARIANT_FALSE),
                    "LoadTemplate");
    });
    const ExportSite site{{CComPtr<IGanttAdapter>(host.Adapter())}, host.Document(), {}};
    // One write untimed first, so that neither step pays for the first package the process writes.
    CheckResult(host.Adapter()->FileExport(0, CComBSTR(WideFromPath(folder / "warm.rux3")), VARIANT_FALSE), "warm-up");
    TimeStep("template_export", size, 2, [&] {
        if (!rux::templates::ExportWithAdapter(site, WideFromPath(exported), 0))
            CheckResult(E_FAIL, "template export");
    });
    TimeStep("save_package", size, 2,
             [&] { CheckResult(host.Adapter()->FileSaveAs(CComBSTR(WideFromPath(package))), "save"); });
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path folder = fs::temp_directory_path() / ("rux-thumb-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    if (std::getenv("RUX_REGISTRY_DIR") == nullptr)
        setenv("RUX_REGISTRY_DIR", (folder / "registry").c_str(), 1);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    CheckResult(ControlDocumentHost::RegisterModules(fs::path(argv[0]).parent_path()), "RegisterModules");
    std::vector<long> sizes;
    for (int index = 1; index < argc; ++index)
        sizes.push_back(std::atol(argv[index]));
    if (sizes.empty())
        sizes = {1000, 10000, 100000};
    TimeList(folder);
    for (long size : sizes)
        Run(size, folder);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
