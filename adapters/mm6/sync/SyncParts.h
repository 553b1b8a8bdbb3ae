#pragma once
// The steps of reading the map, of the Gantt edits and of the map events that
// call one another across their files. The adapter's interface members that
// start them are declared in adapters/mm6/AdapterParts.h.

#include "adapters/mm6/AdapterState.h"

#include <string>

namespace rux::mm6adapter {

// -- Reading the map ----------------------------------------------------------
// Counts the topics for the progress display and rebuilds the document from the
// map; nothing happens for a null map.
void UpdateDocumentDataThread(AdapterState& state, IMindMapDocument* document);
// The resources listed in the map's "Resources" and "ResourcesInf".
void UpdateResources(AdapterState& state);
// Links the resources named in the topic's task information to the task.
void AddTaskResources(AdapterState& state, ITask* task, IMindMapTopic* topic);
// The dependencies of a level of topics and of the levels below it.
HRESULT UpdateDependenciesFromMm(AdapterState& state, IMindMapTopics* topics);
// Links the dependencies kept in the topic's attributes; "TaskSuccessors" only
// without skipSuccessors.
void RestoreTaskDependencies(AdapterState& state, IMindMapTopic* topic, bool skipSuccessors);

// -- Map events -----------------------------------------------------------------
void OnAddMmRelationship(AdapterState& state, IMindMapRelationship* relationship);
void OnDeleteMmRelationship(AdapterState& state, IMindMapRelationship* relationship);
// True when no dependency is to be checked, else whether a path of links joins
// the two tasks; false when that cannot be told.
bool ExistGdDependency(AdapterState& state, IMindMapRelationship* relationship);
void OnAddMmTopic(AdapterState& state, IMindMapTopic* topic);
void OnModifyMmTopic(AdapterState& state, IMindMapTopic* topic, bool attachmentsChanged);
void OnDeleteMmTopic(AdapterState& state, IMindMapTopic* topic);

} // namespace rux::mm6adapter
