// The lookups and connection calls the map parts stand on, for these tests
// until the adapter's own land; an archive member, so a real definition that
// the adapter's library brings wins.

#include "adapters/mm6/connection/MindMapConnection.h"
#include "adapters/mm6/map/MapLookups.h"

#include "platform/oleaut/variant/ComVariant.h"

namespace rux::mm6adapter {

// Success does not mean that a map is known: without an application the call returns S_OK and
// mmDocument stays empty. A map already held is kept, even when another one is active.
HRESULT FetchActiveMap(AdapterState& state)
{
    if (state.mmDocument || !state.mmApplication)
        return S_OK;
    return state.mmApplication->get_ActiveDocument(&state.mmDocument);
}

HRESULT GetAttributeValue(AdapterState& state, IMindMapTopic* topic, const wchar_t* name, CComBSTR& value)
{
    if (!topic)
        return E_FAIL;
    CComPtr<IMindMapAttributes> attributes;
    HRESULT hr = topic->get_Attributes(CComBSTR(state.namespaceUri), &attributes);
    CComBSTR text;
    if (SUCCEEDED(hr))
        hr = attributes->GetAttributeValue(CComBSTR(name), &text);
    // The caller's value changes only on success; after a failure it still holds its old text.
    if (SUCCEEDED(hr))
        value = std::move(text);
    return hr;
}

HRESULT SetAttributeValue(AdapterState& state, IMindMapTopic* topic, const wchar_t* name, BSTR value)
{
    if (!topic)
        return E_FAIL;
    CComPtr<IMindMapAttributes> attributes;
    HRESULT hr = topic->get_Attributes(CComBSTR(state.namespaceUri), &attributes);
    if (SUCCEEDED(hr))
        hr = attributes->SetAttributeValue(CComBSTR(name), value ? value : CComBSTR(L"").m_str);
    return hr;
}

HRESULT GetMmTopicByGdTaskID(AdapterState& state, long taskId, IMindMapTopic** topic)
{
    const auto found = state.taskTopics.find(taskId);
    if (found == state.taskTopics.end())
        return E_FAIL;
    // CopyTo adds a reference, which the caller has to release.
    return found->second.CopyTo(topic);
}

HRESULT GetMmTopicByGuid(AdapterState& state, BSTR guid, IMindMapTopic** topic)
{
    CComPtr<IMindMapRange> range;
    HRESULT hr = state.mmDocument ? state.mmDocument->get_Range(1, VARIANT_TRUE, &range) : E_FAIL;
    if (SUCCEEDED(hr))
        hr = range->get_Item(CComVariant(guid), topic);
    // Any failure, a state without a map included, becomes E_FAIL, so callers have one code to
    // expect.
    return FAILED(hr) ? E_FAIL : hr;
}

} // namespace rux::mm6adapter
