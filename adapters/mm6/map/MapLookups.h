#pragma once
// The topic lookups and custom attributes the map parts stand on (defined with
// the adapter's lookups).

#include "adapters/mm6/AdapterState.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::mm6adapter {

// The value of the attribute in the adapter's namespace; empty when missing.
// The first failure is returned and value then stays as it was.
HRESULT GetAttributeValue(AdapterState& state, IMindMapTopic* topic, const wchar_t* name, CComBSTR& value);
// E_FAIL without a topic; a null value is written as the empty text.
HRESULT SetAttributeValue(AdapterState& state, IMindMapTopic* topic, const wchar_t* name, BSTR value);
// The topic of a task; E_FAIL when the task has none.
HRESULT GetMmTopicByGdTaskID(AdapterState& state, long taskId, IMindMapTopic** topic);
// The map's topic with that Guid, filtered ones included; E_FAIL when there is none.
HRESULT GetMmTopicByGuid(AdapterState& state, BSTR guid, IMindMapTopic** topic);

} // namespace rux::mm6adapter
