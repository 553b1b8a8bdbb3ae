/*
 * Times two kinds of edit on an adapter state that already has its document, map and task topics,
 * and prints the median of each. RunMapBenchSteps first copies the mapped task IDs, then links
 * pairs of them, and last renames one resource and carries the new name to the map. The new links
 * and the last name stay in the state afterwards, so a second call on it would not start from the
 * same map.
 */
#include "bench/mm6/MapBenchSteps.h"

#include "adapters/mm6/AdapterParts.h"
#include "adapters/mm6/map/MapParts.h"
#include "bench/support/BenchTiming.h"
#include "platform/oleaut/text/ComBstr.h"

#include <iterator>
#include <string>
#include <vector>

namespace rux::mm6bench {

namespace {

// Task IDs that have topics, in ID order.
std::vector<LONG> MappedTasks(const mm6adapter::AdapterState& state)
{
    std::vector<LONG> ids;
    ids.reserve(state.taskTopics.size());
    for (const auto& entry : state.taskTopics)
        ids.push_back(entry.first);
    return ids;
}

// The resource of the task in the middle of the map: its name shows on its topic.
LONG MiddleResource(const mm6adapter::AdapterState& state, const std::vector<LONG>& ids)
{
    // The search starts at the middle and goes only towards the end, because a task there may have
    // no resource. It returns 0 if none is found.
    CComPtr<ITaskTree> tree;
    CComPtr<ITask> task;
    CComPtr<ITaskResources> links;
    CComPtr<ITaskResource> link;
    CComPtr<IResource> resource;
    LONG id = 0;
    CheckResult(state.documentData->get_TaskTree(&tree), "TaskTree");
    for (std::size_t at = ids.size() / 2; at < ids.size(); ++at) {
        // An address taken from a CComPtr must be that of an empty one, or the reference from the
        // previous task would leak.
        task.Release();
        links.Release();
        link.Release();
        if (SUCCEEDED(tree->GetTask(ids[at], &task)) && SUCCEEDED(task->get_Resources(&links)) &&
            SUCCEEDED(links->Item(0, &link)) && SUCCEEDED(link->get_Resource(&resource)) &&
            SUCCEEDED(resource->get_ID(&id)))
            return id;
    }
    return 0;
}

} // namespace

void RunMapBenchSteps(mm6adapter::AdapterState& state, long topics)
{
    const std::vector<LONG> ids = MappedTasks(state);
    if (ids.size() < 8)
        return;
    // Links are made with this flag on, whatever the caller chose; the caller's value returns
    // before the rename step.
    const bool autoDependencies = state.autoDependencies;
    state.autoDependencies = true;
    const double link = MedianMilliseconds(5, [&](int round) {
        // The round shifts both ends, so each round links another pair: with 900 IDs, position 300
        // plus the round to the one 300 further on.
        const std::size_t from = ids.size() / 3 + std::size_t(round);
        CheckResult(mm6adapter::TaskDependencyLink(state, ids[from], ids[from + ids.size() / 3], dtStartToStart),
                    "TaskDependencyLink");
    });
    state.autoDependencies = autoDependencies;
    PrintStep("link", topics, link, 3);

    const LONG resourceId = MiddleResource(state, ids);
    CComPtr<IResources> resources;
    CComPtr<IResource> resource;
    CComPtr<ITaskTree> tree;
    CComPtr<ITasks> roots;
    CheckResult(state.documentData->get_Resources(&resources), "Resources");
    CheckResult(resources->ItemByID(resourceId, &resource), "ItemByID");
    CheckResult(state.documentData->get_TaskTree(&tree), "TaskTree");
    // The round is part of the name, so each round really changes it.
    const double rename = MedianMilliseconds(3, [&](int round) {
        CheckResult(resource->put_Name(CComBSTR((L"Renamed " + std::to_wstring(round)).c_str())), "Name");
        // What a renamed resource asks of the map: the lists, then every topic that shows it.
        CheckResult(mm6adapter::UpdateMmResources(state), "UpdateMmResources");
        roots.Release();
        CheckResult(tree->get_RootTasks(&roots), "RootTasks");
        CheckResult(mm6adapter::UpdateMmTaskResourcesHelper(state, roots, resourceId), "Helper");
    });
    PrintStep("resource_rename", topics, rename, 1);
}

} // namespace rux::mm6bench
