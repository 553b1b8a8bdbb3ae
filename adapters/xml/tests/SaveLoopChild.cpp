// A program that saves a document over and over, for the test that kills it
// in the middle of a save: it builds a project of some size, saves it once,
// then saves it again and again under two alternating project names, telling
// its parent on standard output before and after each save.

#include "adapters/xml/testhost/ControlDocumentHost.h"
#include "adapters/xml/testhost/SampleProject.h"
#include "platform/oleaut/text/ComBstr.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using rux::xmladapter::BuildSampleProject;
using rux::xmladapter::ControlDocumentHost;

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    QApplication application(argc, argv);
    if (FAILED(ControlDocumentHost::RegisterModules(std::getenv("RUX_BINARY_DIR"))))
        return 3;
    ControlDocumentHost host;
    if (FAILED(host.Create()) || !BuildSampleProject(host, argv[2]))
        return 4;
    CComPtr<ITaskTree> tree = host.Tree();
    for (int index = 0; index < 200; ++index) {
        CComPtr<ITask> task;
        tree->AddTask(0, -1, CComBSTR(L"filler"), &task);
        if (task)
            task->put_Notes(CComBSTR(L"a note long enough to give the document some weight"));
    }
    CComPtr<IDocumentProperties> properties;
    host.Document()->get_Properties(&properties);
    const CComBSTR target(std::filesystem::path(argv[1]).wstring().c_str());
    for (int save = 0;; ++save) {
        properties->put_Name(CComBSTR(save % 2 == 0 ? L"Version A" : L"Version B"));
        std::printf("saving %d\n", save);
        std::fflush(stdout);
        if (FAILED(host.Adapter()->FileSaveAs(target)))
            return 5;
        std::printf("saved %d\n", save);
        std::fflush(stdout);
    }
}
