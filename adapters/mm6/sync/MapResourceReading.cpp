// The resources of the map while it is read: the document's resources from the
// map attributes "Resources" and "ResourcesInf", and each task's resources from
// the names in its topic's task information, matched without case.

#include "adapters/mm6/lookup/TopicLookup.h"
#include "adapters/mm6/map/MapParts.h"
#include "adapters/mm6/map/ResourceTexts.h"
#include "adapters/mm6/sync/SyncParts.h"
#include "adapters/mm6/sync/SyncSupport.h"
#include "adapters/mm6/sync/TopicResourceNames.h"

#include "adapters/mm6/connection/WriteGuards.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::mm6adapter {

namespace {

// Copies the details field by field without looking at the setters' results, so one refused value
// does not keep the others from being written.
void PutResourceInfo(IResource* resource, const ResourceInfo& info)
{
    resource->put_Cost(info.cost);
    resource->put_Load(info.load);
    resource->put_Unit(CComBSTR(info.unit));
    resource->put_EMail(CComBSTR(info.email));
    resource->put_Code(CComBSTR(info.code));
    resource->put_Group(CComBSTR(info.group));
    for (LONG field = 0; field < 4; ++field)
        resource->put_UserField(field, CComBSTR(info.userFields[field]));
}

// Looks the name up before adding it, so the stored details go only to a resource made here; one
// the document already has keeps its own cost, load and texts.
void ReadStoredResource(AdapterState& state, IResources* resources, const StoredResource& stored)
{
    CComPtr<IResource> resource = ResourceByName(resources, stored.name);
    if (!resource) {
        if (!(resource = AddResource(resources, stored.name)))
            return;
        if (stored.hasInfo)
            PutResourceInfo(resource, stored.info);
    }
    // Found and new resources alike are keyed by upper-cased name, so "Crane" and "CRANE" share
    // one entry.
    LONG id = 0;
    if (SUCCEEDED(resource->get_ID(&id)))
        state.resourceNames[UpperName(stored.name)] = id;
}

} // namespace

void UpdateResources(AdapterState& state)
{
    MapWriteScope mapWrite(state);
    // Cleared ahead of the early returns, so a map without resources leaves no IDs or reference
    // counts from an earlier reading.
    state.resourceNames.clear();
    state.resourceRefs.clear();
    CComPtr<IMindMapTopic> central;
    std::wstring names, information;
    if (!state.mmDocument || FAILED(state.mmDocument->get_CentralTopic(&central)) ||
        FAILED(GetAttributeValue(state, central, L"Resources", names)) ||
        FAILED(GetAttributeValue(state, central, L"ResourcesInf", information)) || names.empty())
        return;
    CComPtr<IResources> resources;
    if (FAILED(state.documentData->get_Resources(&resources)) || !resources)
        return;
    // The flag covers the whole loop, which has no return of its own, so the reset after it is
    // reached.
    state.readingResources = true;
    for (const StoredResource& stored : ReadStoredResources(names, information))
        ReadStoredResource(state, resources, stored);
    state.readingResources = false;
}

// Expects UpdateResources to have filled resourceNames; a name missing there is searched in the
// document and added if need be.
void AddTaskResources(AdapterState& state, ITask* task, IMindMapTopic* topic)
{
    MapWriteScope mapWrite(state);
    NamedResources named;
    if (!ReadNamedResources(state, task, topic, named))
        return;
    for (const std::wstring& name : named.names) {
        CComPtr<IResource> resource;
        LONG id = 0;
        // A known name goes straight to its ID. A name that can be neither found nor made ends the
        // linking, but the units below are still applied to the links made so far.
        if (const auto found = state.resourceNames.find(UpperName(name)); found != state.resourceNames.end())
            named.resources->ItemByID(found->second, &resource);
        else if (!(resource = FindOrAddResource(state, named.resources, name, id)))
            break;
        CComPtr<ITaskResource> link;
        // The reference is counted only once the link exists; a known ID that yields no resource
        // is skipped.
        if (resource && SUCCEEDED(named.taskResources->Add(resource, &link)) && SUCCEEDED(resource->get_ID(&id)))
            AddRefResource(state, id);
    }
    std::wstring units;
    if (FAILED(GetAttributeValue(state, topic, L"TaskResources", units)))
        return;
    // Units come last because they are set on links looked up by resource ID, and those exist only
    // after the loop above.
    for (const TaskResourceLink& each : ReadTaskResources(units)) {
        CComPtr<ITaskResource> link;
        if (SUCCEEDED(named.taskResources->ItemByID(each.resourceId, &link)) && link)
            link->put_Units(each.units);
    }
}

} // namespace rux::mm6adapter
