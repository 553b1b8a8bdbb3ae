// The map benchmark's steps that time one edit each on the open map: a task's
// dates changed on the Gantt side and written to its topic ("gantt_edit"), a
// new task made a topic ("gantt_new_task"), a topic added in the map and made
// a task ("map_add_topic") and its text changed, one undo step
// ("map_edit"). The map edits go through the map program's object model,
// which raises the same events as its window.

#include "bench/mm6/Mm6Bench.h"
#include "bench/support/BenchTiming.h"

#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/ComBstr.h"

#include <cstdio>

namespace {

CComPtr<ITask> FirstRootTask(ITaskTree* tree)
{
    CComPtr<ITasks> roots;
    CComPtr<ITask> task;
    if (SUCCEEDED(tree->get_RootTasks(&roots)) && roots)
        roots->Item(0, &task);
    return task;
}

CComPtr<IMindMapTopics> CentralSubtopics(IMindMapDocument* map)
{
    CComPtr<IMindMapTopic> central;
    CComPtr<IMindMapTopics> subtopics;
    if (map != nullptr && SUCCEEDED(map->get_CentralTopic(&central)) && central)
        central->get_SubTopics(VARIANT_TRUE, &subtopics);
    return subtopics;
}

void Report(const char* step, HRESULT result)
{
    if (FAILED(result))
        std::fprintf(stderr, "%s failed: 0x%08x\n", step, static_cast<unsigned>(result));
}

} // namespace

void RunMm6SyncSteps(rux::mm6bench::BenchMap& map)
{
    rux::mm6adapter::AdapterState& state = map.adapter.State();
    CComPtr<ITaskTree> tree = map.host.Tree();
    CComPtr<ITask> task = FirstRootTask(tree);
    DATE start = 0;
    LONG id = 0;
    if (!task || FAILED(task->get_StartDate(&start)) || FAILED(task->get_ID(&id)))
        return Report("gantt_edit", E_FAIL);
    HRESULT result = S_OK;
    TimeStep("gantt_edit", map.size, 3, [&] {
        result = task->SetStartEndDate(start + 7);
        if (SUCCEEDED(result))
            result = map.adapter.TaskUpdate(id, static_cast<RuxTaskProperty>(tpStartDate | tpEndDate));
    });
    Report("gantt_edit", result);

    TimeStep("gantt_new_task", map.size, 3, [&] {
        CComPtr<ITask> added;
        LONG addedId = 0;
        result = tree->AddTask(0, 0, CComBSTR(L"Benchmark task"), &added);
        if (SUCCEEDED(result))
            result = added->get_ID(&addedId);
        if (SUCCEEDED(result))
            result = map.adapter.TaskNew(addedId);
    });
    Report("gantt_new_task", result);

    CComPtr<IMindMapTopics> subtopics = CentralSubtopics(state.mmDocument);
    if (!subtopics)
        return Report("map_add_topic", E_FAIL);
    CComPtr<IMindMapTopic> topic;
    TimeStep("map_add_topic", map.size, 3,
             [&] { result = subtopics->AddSubTopic(CComBSTR(L"Benchmark topic"), &topic); });
    Report("map_add_topic", result);
    if (!topic)
        return;
    TimeStep("map_edit", map.size, 3, [&] { result = topic->put_Text(CComBSTR(L"Benchmark topic renamed")); });
    Report("map_edit", result);
}
