#pragma once
// The parts of the adapter's work on the map that the map reader and the Gantt
// edits call besides the adapter's own members (AdapterParts.h): document
// properties and view settings from the map, the dependency attributes of
// topics, and the resources the map keeps.

#include "adapters/mm6/AdapterState.h"
#include "platform/oleaut/text/ComBstr.h"

#include <string_view>

namespace rux::mm6adapter {

// -- Map attributes ----------------------------------------------------------
// The document's name, description, autocorrection and colour matching from the
// map (before the tasks are read), under a raised map write depth.
HRESULT UpdateDocumentProperties(AdapterState& state);
// The map attribute "ViewSettings" of the central topic.
HRESULT ReadViewSettings(AdapterState& state, IMindMapTopic* central, CComBSTR& settings);
// The sheets' attributes from a "gridsinfo" text; text that does not parse changes nothing.
HRESULT RestoreGridsInfo(AdapterState& state, std::wstring_view text);

// -- Dependency attributes ---------------------------------------------------
// Rewrites "TaskSuccessors" (successors) or "TaskDependencies" of the topic
// without the other Guid's entries and, when code is not null, with one new
// entry for it at the end.
HRESULT UpdateDependencyAttribute(AdapterState& state, IMindMapTopic* topic, std::wstring_view otherGuid,
                                  const wchar_t* code, bool successors);
// Keeps in "TaskSuccessors" only the entries whose topic is still in the map.
HRESULT PruneTaskSuccessors(AdapterState& state, IMindMapTopic* topic);

// -- Resources ---------------------------------------------------------------
// Counting the task links of each resource; the map-level lists are rewritten
// when a resource gains its first link or loses its last.
void AddRefResource(AdapterState& state, LONG resourceId);
void ReleaseRefResource(AdapterState& state, LONG resourceId);
LONG GetRefResource(const AdapterState& state, LONG resourceId);
// Rewrites "Resources" and "ResourcesInf" of the central topic (nothing while
// the resources are being read).
HRESULT UpdateMmResources(AdapterState& state);
// A task's topic: its resource names and its "TaskResources", leaving out the
// excluded resource (-1 excludes nothing).
HRESULT UpdateMmTopicResources(AdapterState& state, LONG taskId, LONG excludedResourceId);
HRESULT UpdateMmTopicResourceUnits(AdapterState& state, LONG taskId, LONG excludedResourceId);
HRESULT UpdateMmTopicResourceUnits(AdapterState& state, ITask* task, IMindMapTopic* topic, LONG excludedResourceId);
HRESULT UpdateMmTopicResourceStr(AdapterState& state, ITask* task, IMindMapTopic* topic, LONG excludedResourceId);
// The resource names of every topic below the tasks whose task has the resource.
HRESULT UpdateMmTaskResourcesHelper(AdapterState& state, ITasks* tasks, LONG resourceId);

} // namespace rux::mm6adapter
