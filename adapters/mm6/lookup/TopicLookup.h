#pragma once
// Small operations every synchronisation path stands on: the adapter's custom
// attributes on a topic, the way from a task ID or a Guid to a topic, and the
// count of topics below a collection (for the progress display).

#include "adapters/mm6/AdapterState.h"

#include <string>

namespace rux::mm6adapter {

// Sets the attribute of the adapter's namespace; E_FAIL without a topic.
HRESULT SetAttributeValue(const AdapterState& state, IMindMapTopic* topic, const wchar_t* name, const wchar_t* value);
// Reads the attribute into value; on a failure value stays as it was.
HRESULT GetAttributeValue(const AdapterState& state, IMindMapTopic* topic, const wchar_t* name, std::wstring& value);

// The topic that shows the task; E_FAIL for a task never mapped.
HRESULT GetMmTopicByGdTaskID(const AdapterState& state, LONG taskId, CComPtr<IMindMapTopic>& topic);
// The map's topic with the Guid, filtered ones included; E_FAIL when there is none.
HRESULT GetMmTopicByGuid(const AdapterState& state, const std::wstring& guid, CComPtr<IMindMapTopic>& topic);

// The topics of the collection and of all their subtopics, filtered ones
// included. A topic whose subtopics cannot be got ends the count there.
LONG GetCountTasks(IMindMapTopics* topics);

} // namespace rux::mm6adapter
