// The document's resources in the map: the map-level lists of the resources
// that some task uses, each task's links in its topic's "TaskResources", and
// the names in the topic's own resource text.

#include "adapters/mm6/connection/WriteGuards.h"
#include "adapters/mm6/lookup/TopicLookup.h"
#include "adapters/mm6/map/MapParts.h"
#include "adapters/mm6/map/ResourceTexts.h"

#include <string>

namespace rux::mm6adapter {

namespace {

// A null BSTR stands for empty text, but a std::wstring must not be built from a null pointer.
std::wstring Text(const CComBSTR& text)
{
    return text.m_str ? std::wstring(text.m_str) : std::wstring();
}

// Stops calling the resource at the first failure and returns that code. The texts are copied into
// info even then, so info is complete only when the result is a success.
HRESULT ReadInfo(IResource* resource, ResourceInfo& info)
{
    CComBSTR unit, email, code, group;
    HRESULT hr = resource->get_Unit(&unit);
    if (SUCCEEDED(hr))
        hr = resource->get_Cost(&info.cost);
    if (SUCCEEDED(hr))
        hr = resource->get_Load(&info.load);
    if (SUCCEEDED(hr))
        hr = resource->get_EMail(&email);
    if (SUCCEEDED(hr))
        hr = resource->get_Code(&code);
    if (SUCCEEDED(hr))
        hr = resource->get_Group(&group);
    for (LONG field = 0; SUCCEEDED(hr) && field < 4; ++field) {
        CComBSTR value;
        if (SUCCEEDED(hr = resource->get_UserField(field, &value)))
            info.userFields[field] = Text(value);
    }
    info.unit = Text(unit);
    info.email = Text(email);
    info.code = Text(code);
    info.group = Text(group);
    return hr;
}

// The resource of a task's link, with its ID.
HRESULT LinkResource(ITaskResources* links, LONG index, CComPtr<ITaskResource>& link, CComPtr<IResource>& resource,
                     LONG& id)
{
    HRESULT hr = links->Item(index, &link);
    if (SUCCEEDED(hr))
        hr = link->get_Resource(&resource);
    // A link may answer with success and no resource; turning that into a failure keeps get_ID
    // from being called on a null pointer.
    if (SUCCEEDED(hr) && !resource)
        hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = resource->get_ID(&id);
    return hr;
}

// Finds both ends of an update from the task ID alone. Only a success code means that both lookups
// went through.
HRESULT TaskAndTopic(AdapterState& state, LONG taskId, CComPtr<ITask>& task, CComPtr<IMindMapTopic>& topic)
{
    if (!state.documentData)
        return E_FAIL;
    CComPtr<ITaskTree> tree;
    HRESULT hr = state.documentData->get_TaskTree(&tree);
    if (SUCCEEDED(hr))
        hr = tree->GetTask(taskId, &task);
    if (SUCCEEDED(hr))
        hr = GetMmTopicByGdTaskID(state, taskId, topic);
    return hr;
}

} // namespace

void AddRefResource(AdapterState& state, LONG resourceId)
{
    LONG& count = state.resourceRefs[resourceId];
    // The index operator has created a missing count as 0, and the test sees the value before the
    // increment. The count is therefore already 1 when UpdateMmResources runs, which it must be
    // for the resource to be listed.
    if (count++ == 0)
        UpdateMmResources(state);
}

void ReleaseRefResource(AdapterState& state, LONG resourceId)
{
    const auto found = state.resourceRefs.find(resourceId);
    if (found == state.resourceRefs.end())
        return;
    // Tests the count before the decrement: 2 becomes 1 and nothing is written, while 1 becomes 0
    // and the lists are rewritten.
    if (found->second-- <= 1) {
        // Set before the rewrite, which asks GetRefResource and must see 0 to leave the resource
        // out. It also keeps a release at 0 from leaving a negative count. The entry itself stays
        // in the table.
        found->second = 0;
        UpdateMmResources(state);
    }
}

LONG GetRefResource(const AdapterState& state, LONG resourceId)
{
    // Uses find because the state is const here, and asking for a count must not create one.
    const auto found = state.resourceRefs.find(resourceId);
    return found == state.resourceRefs.end() ? 0 : found->second;
}

HRESULT UpdateMmResources(AdapterState& state)
{
    // Counts still move while this flag is set and only the rewrite is skipped, so the lists
    // reflect them at the next call made with the flag clear.
    if (state.readingResources)
        return S_OK;
    if (!state.documentData || !state.mmDocument)
        return E_FAIL;
    CComPtr<IResources> resources;
    LONG count = 0;
    HRESULT hr = state.documentData->get_Resources(&resources);
    if (SUCCEEDED(hr))
        hr = resources->get_Count(&count);
    if (FAILED(hr))
        return hr;
    // Both texts are built completely before either attribute is written, so a failure in the loop
    // leaves the map's lists as they were.
    std::wstring list, information;
    for (LONG index = 0; index < count; ++index) {
        CComPtr<IResource> resource;
        LONG id = 0;
        CComBSTR name;
        // A resource without a readable ID or name, or without a counted link, is left out of both
        // texts alike.
        if (FAILED(resources->Item(index, &resource)) || !resource || FAILED(resource->get_ID(&id)) ||
            FAILED(resource->get_Name(&name)) || GetRefResource(state, id) < 1)
            continue;
        ResourceInfo info;
        // Must come before both appends: adding the entry without its record would shift every
        // later record, as ReadStoredResources pairs the two texts by position. Unlike an
        // unreadable name, a failure here gives up the whole rewrite.
        if (FAILED(hr = ReadInfo(resource, info)))
            return hr;
        AppendResourceEntry(list, id, Text(name));
        AppendResourceInfo(information, info);
    }
    CComPtr<IMindMapTopic> central;
    if (FAILED(hr = state.mmDocument->get_CentralTopic(&central)))
        return hr;
    if (FAILED(hr = SetAttributeValue(state, central, L"Resources", list.c_str())))
        return hr;
    return SetAttributeValue(state, central, L"ResourcesInf", information.c_str());
}

HRESULT UpdateMmTopicResources(AdapterState& state, LONG taskId, LONG excludedResourceId)
{
    // Covers the write of the units as well, since the function for the units does not raise the
    // depth itself.
    MapWriteScope writing(state);
    CComPtr<ITask> task;
    CComPtr<IMindMapTopic> topic;
    HRESULT hr = TaskAndTopic(state, taskId, task, topic);
    if (FAILED(hr))
        return hr;
    hr = UpdateMmTopicResourceStr(state, task, topic, excludedResourceId);
    // The units are written even when the names failed. If both fail, the code from the names is
    // returned.
    const HRESULT units = UpdateMmTopicResourceUnits(state, task, topic, excludedResourceId);
    return FAILED(hr) ? hr : units;
}

HRESULT UpdateMmTopicResourceUnits(AdapterState& state, LONG taskId, LONG excludedResourceId)
{
    CComPtr<ITask> task;
    CComPtr<IMindMapTopic> topic;
    const HRESULT hr = TaskAndTopic(state, taskId, task, topic);
    return FAILED(hr) ? hr : UpdateMmTopicResourceUnits(state, task, topic, excludedResourceId);
}

HRESULT UpdateMmTopicResourceUnits(AdapterState& state, ITask* task, IMindMapTopic* topic, LONG excludedResourceId)
{
    CComPtr<ITaskResources> links;
    LONG count = 0;
    if (SUCCEEDED(task->get_Resources(&links)))
        links->get_Count(&count);
    std::vector<TaskResourceLink> kept;
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITaskResource> link;
        CComPtr<IResource> resource;
        TaskResourceLink entry;
        // The exclusion lets a caller write the topic as if a link were gone while the task still
        // holds it. With links 3 at 100 units and 5 at 50, excluding 3 writes "5,50".
        if (FAILED(LinkResource(links, index, link, resource, entry.resourceId)) ||
            entry.resourceId == excludedResourceId || FAILED(link->get_Units(&entry.units)))
            continue;
        kept.push_back(entry);
    }
    return SetAttributeValue(state, topic, L"TaskResources", TaskResourcesText(kept).c_str());
}

// Builds the list of names that the map shows in the topic's task information. When the task's
// links cannot be listed, it returns before touching the topic; a single link that cannot be read
// is merely left out.
HRESULT UpdateMmTopicResourceStr(AdapterState& state, ITask* task, IMindMapTopic* topic, LONG excludedResourceId)
{
    MapWriteScope writing(state);
    CComPtr<ITaskResources> links;
    LONG count = 0;
    HRESULT hr = task->get_Resources(&links);
    if (SUCCEEDED(hr))
        hr = links->get_Count(&count);
    if (FAILED(hr))
        return hr;
    std::wstring names;
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITaskResource> link;
        CComPtr<IResource> resource;
        LONG id = 0;
        CComBSTR name;
        if (FAILED(LinkResource(links, index, link, resource, id)) || id == excludedResourceId ||
            FAILED(resource->get_Name(&name)))
            continue;
        // Names are joined as they are, even when they hold a separator themselves;
        // SplitResourceNames is the counterpart that can put such names together again.
        if (!names.empty())
            names += L';';
        names += Text(name);
    }
    CComPtr<IMindMapTask> information;
    if (FAILED(hr = topic->get_Task(&information)))
        return hr;
    return information->put_Resources(CComBSTR(names));
}

// Walks the task tree depth first. A task that cannot be read, or a topic that cannot be updated,
// does not stop the walk, and the result is S_OK in every case, so callers learn nothing about
// single failures from it.
HRESULT UpdateMmTaskResourcesHelper(AdapterState& state, ITasks* tasks, LONG resourceId)
{
    LONG count = 0;
    if (!tasks || FAILED(tasks->get_Count(&count)))
        return S_OK;
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> task;
        if (FAILED(tasks->Item(index, &task)) || !task)
            continue;
        CComPtr<ITaskResources> links;
        CComPtr<ITaskResource> link;
        LONG id = 0;
        CComPtr<IMindMapTopic> topic;
        // ItemByID serves as the test for whether the task has the resource; the link itself is
        // not used further.
        if (SUCCEEDED(task->get_Resources(&links)) && SUCCEEDED(links->ItemByID(resourceId, &link)) && link &&
            SUCCEEDED(task->get_ID(&id)) && SUCCEEDED(GetMmTopicByGdTaskID(state, id, topic)))
            UpdateMmTopicResourceStr(state, task, topic, -1);
        // Subtasks are visited whether or not their parent has the resource, because each task
        // holds its own links.
        CComPtr<ITasks> subtasks;
        if (SUCCEEDED(task->get_Subtasks(&subtasks)))
            UpdateMmTaskResourcesHelper(state, subtasks, resourceId);
    }
    return S_OK;
}

} // namespace rux::mm6adapter
