#pragma once
// The resources a topic's task information names, as the reading and the map
// events link them to the topic's task: names matched without case against
// the names the adapter knows, unknown ones found by name or made.

#include "adapters/mm6/AdapterState.h"

#include <string>
#include <vector>

namespace rux::mm6adapter {

struct NamedResources {
    CComPtr<IResources> resources;         // the document's
    CComPtr<ITaskResources> taskResources; // the task's
    std::vector<std::wstring> names;       // as the topic's task information gives them
};

// False when the document's or the task's resources or the topic's names cannot be had.
bool ReadNamedResources(AdapterState& state, ITask* task, IMindMapTopic* topic, NamedResources& named);
// The document's first resource of that name (compared upper-cased), or null.
CComPtr<IResource> ResourceByName(IResources* resources, const std::wstring& name);
// A new resource of that name; null when it cannot be made.
CComPtr<IResource> AddResource(IResources* resources, const std::wstring& name);
// A name the adapter does not know yet: the resource of that name, or a new
// one, recorded under the name; null when it can be neither found nor made.
CComPtr<IResource> FindOrAddResource(AdapterState& state, IResources* resources, const std::wstring& name, LONG& id);

} // namespace rux::mm6adapter
