/*
 * Reads the names in a topic's task information together with the two collections needed to link
 * them, and finds or makes the resource for a name. Names resolved through FindOrAddResource are
 * recorded in the adapter state, so later lookups go by ID.
 */
#include "adapters/mm6/sync/TopicResourceNames.h"

#include "adapters/mm6/map/ResourceTexts.h"
#include "adapters/mm6/sync/SyncSupport.h"

#include "platform/oleaut/text/ComBstr.h"

namespace rux::mm6adapter {

bool ReadNamedResources(AdapterState& state, ITask* task, IMindMapTopic* topic, NamedResources& named)
{
    CComPtr<IMindMapTask> information;
    CComBSTR text;
    if (FAILED(state.documentData->get_Resources(&named.resources)) ||
        FAILED(task->get_Resources(&named.taskResources)) || FAILED(topic->get_Task(&information)) || !information ||
        FAILED(information->get_Resources(&text)))
        return false;
    // The splitter is given the known names, so that it can recognise a name that itself contains
    // a separator.
    named.names = SplitResourceNames(TextOf(text), KnownResourceNameIn(state));
    return true;
}

CComPtr<IResource> ResourceByName(IResources* resources, const std::wstring& name)
{
    CComPtr<IResource> resource;
    // Emptied on failure, so callers need to test only the pointer.
    if (FAILED(resources->ItemByName(CComBSTR(name), &resource)))
        resource.Release();
    return resource;
}

CComPtr<IResource> AddResource(IResources* resources, const std::wstring& name)
{
    CComPtr<IResource> resource;
    if (FAILED(resources->Add(CComBSTR(name), &resource)) || !resource)
        return {};
    return resource;
}

CComPtr<IResource> FindOrAddResource(AdapterState& state, IResources* resources, const std::wstring& name, LONG& id)
{
    CComPtr<IResource> resource = ResourceByName(resources, name);
    if (!resource && !(resource = AddResource(resources, name)))
        return {};
    id = 0;
    resource->get_ID(&id);
    state.resourceNames[UpperName(name)] = id;
    return resource;
}

} // namespace rux::mm6adapter
