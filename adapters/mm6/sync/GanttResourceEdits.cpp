// Resource notifications of the Gantt document written to the map: the
// resource list and texts of the map, and the resource names of the topics
// that show a resource.

#include "adapters/mm6/AdapterParts.h"
#include "adapters/mm6/connection/WriteGuards.h"
#include "adapters/mm6/map/MapParts.h"
#include "adapters/mm6/sync/NotificationFrame.h"
#include "adapters/mm6/sync/SyncSupport.h"

#include "platform/oleaut/text/ComBstr.h"

#include <iterator>
#include <string>

namespace rux::mm6adapter {

namespace {

// Finds the name through the document's resource list, so the resource must still be in it. The
// output changes only on success, and a lookup that succeeds without a resource is turned into
// E_FAIL.
HRESULT ResourceName(AdapterState& state, LONG resourceId, std::wstring& name)
{
    CComPtr<IResources> resources;
    CComPtr<IResource> resource;
    CComBSTR text;
    if (HRESULT hr = state.documentData->get_Resources(&resources); FAILED(hr))
        return hr;
    if (HRESULT hr = resources->ItemByID(resourceId, &resource); FAILED(hr) || !resource)
        return FAILED(hr) ? hr : E_FAIL;
    if (HRESULT hr = resource->get_Name(&text); FAILED(hr))
        return hr;
    name.assign(TextOf(text));
    return S_OK;
}

// Joins the names with commas in list order: "Ann" and "Bob" give "Ann,Bob". An empty list gives
// empty text.
std::wstring AllResourceNames(IResources* resources)
{
    std::wstring joined;
    LONG count = 0;
    resources->get_Count(&count);
    for (LONG index = 0; index < count; ++index) {
        CComPtr<IResource> resource;
        CComBSTR name;
        // A resource that cannot be read is left out and the rest still go in. The comma is added
        // only before a further name, so a skipped entry leaves no double comma.
        if (FAILED(resources->Item(index, &resource)) || !resource || FAILED(resource->get_Name(&name)))
            continue;
        if (!joined.empty())
            joined += L',';
        joined += TextOf(name);
    }
    return joined;
}

// The map program learns every resource name from the central topic's task information.
HRESULT RegisterResourceNames(AdapterState& state)
{
    CComPtr<IResources> resources;
    CComPtr<IMindMapTopic> central;
    CComPtr<IMindMapTask> information;
    if (HRESULT hr = state.documentData->get_Resources(&resources); FAILED(hr))
        return hr;
    if (HRESULT hr = state.mmDocument->get_CentralTopic(&central); FAILED(hr) || !central)
        return FAILED(hr) ? hr : E_FAIL;
    if (HRESULT hr = central->get_Task(&information); FAILED(hr) || !information)
        return FAILED(hr) ? hr : E_FAIL;
    information->put_Resources(CComBSTR(AllResourceNames(resources)));
    // Writes empty text over the list, so that the central topic does not go on showing every
    // resource as its own.
    information->put_Resources(CComBSTR(L""));
    return S_OK;
}

HRESULT UpdateMmTaskResourcesFor(AdapterState& state, LONG resourceId)
{
    // Held in a named variable so that the scope covers the whole walk over the tasks and ends on
    // every return path.
    MapWriteScope mapWrite(state);
    CComPtr<ITaskTree> tree;
    CComPtr<ITasks> roots;
    if (HRESULT hr = state.documentData->get_TaskTree(&tree); FAILED(hr))
        return hr;
    if (HRESULT hr = tree->get_RootTasks(&roots); FAILED(hr))
        return hr;
    return UpdateMmTaskResourcesHelper(state, roots, resourceId);
}

// Gate for all notifications here. While the adapter itself is writing to the Gantt document, the
// notification only echoes that write, and sending it on would carry the change back to the map.
// It is then skipped with S_FALSE. The depth is a count, so nested writes keep the gate shut until
// the outermost one ends.
HRESULT Unless(AdapterState& state, const wchar_t* traceName, const std::function<HRESULT()>& work)
{
    if (state.ganttWriteDepth > 0)
        return S_FALSE;
    return RunNotification(state, traceName, EventsPause::None, work);
}

} // namespace

HRESULT TaskResourceNew(AdapterState& state, LONG taskId, LONG resourceId)
{
    return Unless(state, L"RuxMm5Adapter::TaskResourceNew", [&] {
        // The resource is counted before the topic is rewritten; TaskResourceDelete likewise
        // adjusts the count first.
        AddRefResource(state, resourceId);
        return UpdateMmTopicResources(state, taskId, -1);
    });
}

HRESULT TaskResourceDelete(AdapterState& state, LONG taskId, LONG resourceId)
{
    return Unless(state, L"RuxMm5Adapter::TaskResourceDelete", [&] {
        std::wstring name;
        // The name itself is not used further. The lookup makes an unknown id fail before the
        // reference is given up or the topic touched.
        if (HRESULT hr = ResourceName(state, resourceId, name); FAILED(hr))
            return hr;
        ReleaseRefResource(state, resourceId);
        return UpdateMmTopicResources(state, taskId, resourceId);
    });
}

HRESULT TaskResourceUpdate(AdapterState& state, LONG taskId, LONG)
{
    // Only the units are rewritten. The resource id is ignored and -1 passed on in its place.
    return Unless(state, L"RuxMm5Adapter::TaskResourceUpdate",
                  [&] { return UpdateMmTopicResourceUnits(state, taskId, -1); });
}

HRESULT ResourceNew(AdapterState& state, LONG resourceId)
{
    return Unless(state, L"RuxMm5Adapter::ResourceNew", [&] {
        std::wstring name;
        if (HRESULT hr = ResourceName(state, resourceId, name); FAILED(hr))
            return hr;
        // The map program is told before the name is remembered, so a failure here leaves
        // resourceNames as it was.
        if (HRESULT hr = RegisterResourceNames(state); FAILED(hr))
            return hr;
        state.resourceNames[UpperName(name)] = resourceId;
        return UpdateMmResources(state);
    });
}

HRESULT ResourceUpdate(AdapterState& state, LONG resourceId, RuxResourceProperty)
{
    return Unless(state, L"RuxMm5Adapter::ResourceUpdate", [&] {
        // The notification does not carry the old name, so the entry is found by its id. If id 7
        // was stored under one name and now has another, the old key goes here and the new key is
        // added below; without this step both would lead to 7.
        std::erase_if(state.resourceNames, [&](const auto& entry) { return entry.second == resourceId; });
        std::wstring name;
        if (HRESULT hr = ResourceName(state, resourceId, name); FAILED(hr))
            return hr;
        state.resourceNames[UpperName(name)] = resourceId;
        if (HRESULT hr = UpdateMmResources(state); FAILED(hr))
            return hr;
        // A rename also shows in the topics, so they are updated after the map's own list.
        return UpdateMmTaskResourcesFor(state, resourceId);
    });
}

HRESULT ResourceDelete(AdapterState& state, LONG resourceId)
{
    return Unless(state, L"RuxMm5Adapter::ResourceDelete", [&] {
        // The key is built from the name, so this notification has to arrive while the document
        // still holds the resource. If the lookup fails, neither resourceNames nor the map is
        // changed.
        std::wstring name;
        if (HRESULT hr = ResourceName(state, resourceId, name); FAILED(hr))
            return hr;
        state.resourceNames.erase(UpperName(name));
        return UpdateMmResources(state);
    });
}

} // namespace rux::mm6adapter
