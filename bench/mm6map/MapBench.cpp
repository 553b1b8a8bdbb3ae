// Times the map adapter's steps on a map of N topics kept in step with a
// document of N tasks, as the map reader leaves them: a three-level tree, a
// relationship on every tenth topic, a resource of its own on every task shown
// in its topic. Runs the steps of bench/mm6/MapBenchSteps ("link",
// "resource_rename") and prints "<step> <N> <milliseconds>" lines.
//
//   mm6_map_bench [N ...]     (default 1000 10000 100000)

#include "adapters/mm6/AdapterState.h"
#include "adapters/xml/testhost/ControlDocumentHost.h"
#include "bench/mm6/MapBenchSteps.h"
#include "bench/support/BenchTiming.h"
#include "peers/mindmanager/objects/MindMapApplication.h"
#include "platform/oleaut/text/ComBstr.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

using rux::mm6adapter::AdapterState;
using rux::xmladapter::ControlDocumentHost;

namespace fs = std::filesystem;

namespace {

// Adds tasks and topics side by side and records each pair in the state. The tree and resources
// pointers hold no reference, so the host they come from must outlive the builder.
struct Builder {
    AdapterState& state;
    ITaskTree* tree;
    IResources* resources;
    // Counts tasks of all levels, so a leaf named task 12 has the resource named resource 12.
    long number = 0;
    // The topic added last, at whatever level; it is null only before the first Add.
    CComPtr<IMindMapTopic> previous;

    // A task under the parent with its topic under the parent's topic, its own resource and, on every tenth, a
    // relationship from the topic before it.
    LONG Add(LONG parent, IMindMapTopic* parentTopic, bool leaf)
    {
        const std::wstring name = L"task " + std::to_wstring(++number);
        CComPtr<ITask> task;
        CheckResult(tree->AddTask(parent, -1, CComBSTR(name.c_str()), &task), "AddTask");
        LONG id = 0;
        task->get_ID(&id);
        CComPtr<IMindMapTopics> subTopics;
        CComPtr<IMindMapTopic> topic;
        CheckResult(parentTopic->get_SubTopics(VARIANT_TRUE, &subTopics), "SubTopics");
        CheckResult(subTopics->AddSubTopic(CComBSTR(name.c_str()), &topic), "AddSubTopic");
        // The two maps mirror each other and must be filled together. Run also reads taskTopics to
        // find the parent topic for the next level.
        state.taskTopics[id] = topic;
        state.topicTasks[topic] = id;
        // Roots and middle tasks get no resource, so MiddleResource may have to step past some of
        // them.
        if (leaf) {
            const std::wstring resourceName = L"resource " + std::to_wstring(number);
            CComPtr<IResource> resource;
            CComPtr<ITaskResources> links;
            CComPtr<ITaskResource> link;
            CComPtr<IMindMapTask> information;
            LONG resourceId = 0;
            CheckResult(resources->Add(CComBSTR(resourceName.c_str()), &resource), "Add resource");
            resource->get_ID(&resourceId);
            task->get_Resources(&links);
            CheckResult(links->Add(resource, &link), "assign");
            // The resource was created for this task and is assigned just once.
            state.resourceRefs[resourceId] = 1;
            CheckResult(topic->get_Task(&information), "Task");
            // The topic gets the same name as the resource, so document and map agree before the
            // rename is timed.
            information->put_Resources(CComBSTR(resourceName.c_str()));
        }
        // Task 20, for example, is linked from the topic of task 19, even where the two are on
        // different levels.
        if (number % 10 == 0 && previous) {
            CComPtr<IMindMapRelationships> relationships;
            CComPtr<IMindMapRelationship> added;
            CheckResult(previous->get_Relationships(&relationships), "Relationships");
            CheckResult(relationships->Add(topic, CComBSTR(L""), &added), "relationship");
        }
        previous = topic;
        return id;
    }
};

void Run(long size)
{
    ControlDocumentHost host;
    CheckResult(host.Create(), "Create");
    CComPtr<rux::mindmap::MindMapApplication> application = MakeComObject<rux::mindmap::MindMapApplication>();
    CComPtr<IMindMapDocuments> documents;
    CComPtr<IMindMapTopic> central;
    // No file is opened here, so the state's document, application, map and namespace are set by
    // hand before anything is built.
    AdapterState state;
    CheckResult(application->get_Documents(VARIANT_FALSE, &documents), "Documents");
    CheckResult(documents->Add(VARIANT_FALSE, &state.mmDocument), "Add map");
    CheckResult(state.mmDocument->get_CentralTopic(&central), "CentralTopic");
    state.documentData = host.Document();
    state.mmApplication = application;
    state.namespaceUri = L"http://www.kestrelway.com/RuxGantt";

    host.Control()->SetRedrawTree(VARIANT_FALSE);
    Builder build{state, host.Tree(), host.Resources(), 0, nullptr};
    // About the cube root of the size, used for the roots and again for the middles under each.
    // Size 1000 gives 10 roots, 100 middles and 890 leaves: the first 90 middles get 9 leaves, the
    // last 10 get 8.
    const long roots = std::max(1L, std::lround(std::cbrt(double(size))));
    const long middles = roots * roots;
    // Tiny sizes can have more roots and middles than tasks asked for: size 4 gives 2 and 4, so
    // the leaves are held at zero and six tasks are made.
    const long leaves = std::max(0L, size - roots - middles);
    // Runs on across the roots, since the remainder is shared out over all middles and not within
    // each root.
    long middle = 0;
    for (long r = 0; r < roots; ++r) {
        // A root task has parent 0 and hangs below the central topic. Deeper levels look up the
        // topic that Add stored under the parent's ID.
        const LONG rootId = build.Add(0, central, false);
        for (long m = 0; m < roots; ++m, ++middle) {
            const LONG parentId = build.Add(rootId, state.taskTopics[rootId], false);
            const long count = leaves / middles + (middle < leaves % middles ? 1 : 0);
            for (long l = 0; l < count; ++l)
                build.Add(parentId, state.taskTopics[parentId], true);
        }
    }
    // Redrawing is off only while building; the timed steps run with it on.
    host.Control()->SetRedrawTree(VARIANT_TRUE);
    rux::mm6bench::RunMapBenchSteps(state, size);
    // Done while the application and the host are still alive.
    state.ClearMaps();
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path folder = fs::temp_directory_path() / ("rux-mm6-map-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    // Set before the modules are registered, and only if the caller has not chosen a folder. It
    // lies in the run's own folder, which is removed at the end.
    if (std::getenv("RUX_REGISTRY_DIR") == nullptr)
        setenv("RUX_REGISTRY_DIR", (folder / "registry").c_str(), 1);
    // Qt reads this when the QApplication is constructed, so it must come first. The offscreen
    // platform needs no display.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt sees only the program name, not the sizes. QApplication keeps a reference to this
    // variable, so it must live as long.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    CheckResult(ControlDocumentHost::RegisterModules(fs::path(argv[0]).parent_path()), "RegisterModules");
    for (long size : BenchSizes(argc, argv, {1000, 10000, 100000}))
        Run(size);
    // With an error code, a failed cleanup does not throw after the results are printed.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
