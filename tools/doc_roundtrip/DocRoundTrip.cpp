// doc_roundtrip [folder]: builds the sample project over the chart control,
// saves it as a package through the XML adapter, opens the package again and
// compares dumps of the model before and after; then the same as plain XML.
// Prints "equal" for each and ends with 0, or prints the dumps' first
// difference and ends with 1. The files stay in the folder.

#include "adapters/xml/testhost/ControlDocumentHost.h"
#include "adapters/xml/testhost/ModelDump.h"
#include "adapters/xml/testhost/SampleProject.h"
#include "common/files/WidePath.h"
#include "platform/oleaut/text/ComBstr.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using rux::common::WideFromPath;
using rux::xmladapter::ControlDocumentHost;

namespace fs = std::filesystem;

namespace {

void PrintFirstDifference(const std::wstring& before, const std::wstring& after)
{
    std::size_t at = 0;
    while (at < before.size() && at < after.size() && before[at] == after[at])
        ++at;
    const std::size_t lineStart = before.rfind(L'\n', at) == std::wstring::npos ? 0 : before.rfind(L'\n', at) + 1;
    std::fwprintf(stderr, L"before: %ls\nafter:  %ls\n", before.substr(lineStart, 200).c_str(),
                  after.substr(lineStart, 200).c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "rux-doc-roundtrip";
    fs::create_directories(folder);
    // The modules are registered into a registry of the run's own unless one is named.
    if (std::getenv("RUX_REGISTRY_DIR") == nullptr)
        setenv("RUX_REGISTRY_DIR", (folder / "registry").c_str(), 1);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    if (FAILED(ControlDocumentHost::RegisterModules(fs::path(argv[0]).parent_path()))) {
        std::fprintf(stderr, "the modules beside the program cannot be registered\n");
        return 2;
    }
    ControlDocumentHost host;
    if (FAILED(host.Create()) || !BuildSampleProject(host, folder / "sources")) {
        std::fprintf(stderr, "the sample project cannot be built\n");
        return 2;
    }
    const std::wstring before = DumpDocument(host);
    for (const char* name : {"sample.rux3", "sample.xml"}) {
        const fs::path file = folder / name;
        if (HRESULT hr = host.Adapter()->FileSaveAs(CComBSTR(WideFromPath(file))); FAILED(hr)) {
            std::fprintf(stderr, "saving %s failed: 0x%08x\n", file.c_str(), unsigned(hr));
            return 1;
        }
        if (HRESULT hr = host.Open(WideFromPath(file)); hr != S_OK) {
            std::fprintf(stderr, "opening %s gave 0x%08x\n", file.c_str(), unsigned(hr));
            return 1;
        }
        const std::wstring after = DumpDocument(host);
        std::printf("saved and opened %s\n", file.c_str());
        if (before != after) {
            PrintFirstDifference(before, after);
            return 1;
        }
        std::printf("equal\n");
    }
    return 0;
}
