/*
 * Reads which resources a set of tasks has in common, with their units, and writes an edited map
 * back to a single task. A common resource whose units differ between tasks carries kMixedLoad,
 * which on writing means that the units are left alone. Resources outside both maps are not
 * touched.
 */
#include "app/taskui/sheet/ResourceAssignments.h"

#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::taskui {

namespace {

HRESULT ReadAssignments(ITask* task, LoadMap& loads)
{
    CComPtr<ITaskResources> assignments;
    LONG count = 0;
    HRESULT hr = task->get_Resources(&assignments);
    if (SUCCEEDED(hr) && assignments)
        hr = assignments->get_Count(&count);
    for (LONG index = 0; SUCCEEDED(hr) && index < count; ++index) {
        CComPtr<ITaskResource> assignment;
        CComPtr<IResource> resource;
        LONG id = 0;
        LONG units = 0;
        hr = assignments->Item(index, &assignment);
        // A gap in the list is a failure rather than a skip, since a lost assignment would drop
        // its resource from the common map.
        if (SUCCEEDED(hr) && !assignment)
            hr = E_FAIL;
        if (SUCCEEDED(hr))
            hr = assignment->get_Resource(&resource);
        if (SUCCEEDED(hr) && !resource)
            hr = E_FAIL;
        if (SUCCEEDED(hr))
            hr = resource->get_ID(&id);
        if (SUCCEEDED(hr))
            hr = assignment->get_Units(&units);
        if (SUCCEEDED(hr))
            loads[id] = units;
    }
    return FAILED(hr) ? hr : S_OK;
}

// Keeps the entries the task also has; a load the task has otherwise becomes mixed.
void Intersect(LoadMap& loads, const LoadMap& task)
{
    for (auto entry = loads.begin(); entry != loads.end();) {
        const auto found = task.find(entry->first);
        if (found == task.end()) {
            entry = loads.erase(entry);
            continue;
        }
        // Once mixed, an entry stays mixed whatever later tasks hold. With 1:100 and 2:50 against
        // a task holding only 1:50, resource 2 goes and resource 1 becomes mixed.
        if (entry->second != kMixedLoad && entry->second != found->second)
            entry->second = kMixedLoad;
        ++entry;
    }
}

} // namespace

HRESULT ReadCommonAssignments(IEnumTasks* tasks, LONG count, LoadMap& loads)
{
    if (tasks == nullptr)
        return E_POINTER;
    loads.clear();
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> task;
        HRESULT hr = tasks->Item(index, &task);
        if (SUCCEEDED(hr) && !task)
            hr = E_FAIL;
        LoadMap own;
        if (SUCCEEDED(hr))
            hr = ReadAssignments(task, own);
        if (FAILED(hr))
            return hr;
        // The first task seeds the map; intersecting with the still empty map would leave it empty
        // for good.
        if (index == 0)
            loads = std::move(own);
        else
            Intersect(loads, own);
        // Nothing can return to an empty intersection, so the remaining tasks are not read.
        if (loads.empty())
            break;
    }
    return S_OK;
}

void ApplyAssignmentEdits(ITask* task, IResources* resources, const LoadMap& loaded, const LoadMap& edited)
{
    CComPtr<ITaskResources> assignments;
    if (task == nullptr || FAILED(task->get_Resources(&assignments)) || !assignments)
        return;
    for (const auto& [id, load] : loaded) {
        const auto found = edited.find(id);
        if (found == edited.end()) {
            assignments->Delete(id);
        } else if (found->second != load && found->second != kMixedLoad) {
            CComPtr<ITaskResource> assignment;
            if (SUCCEEDED(assignments->ItemByID(id, &assignment)) && assignment)
                assignment->put_Units(found->second);
        }
    }
    // Removals and unit changes are done by now; only additions need the resource list.
    if (resources == nullptr)
        return;
    for (const auto& [id, load] : edited) {
        if (loaded.contains(id))
            continue;
        CComPtr<IResource> resource;
        CComPtr<ITaskResource> assignment;
        if (FAILED(resources->ItemByID(id, &resource)) || !resource ||
            FAILED(assignments->Add(resource, &assignment)) || !assignment)
            continue;
        // A new assignment without a definite load keeps the units that Add gave it.
        if (load != kMixedLoad)
            assignment->put_Units(load);
    }
}

} // namespace rux::taskui
