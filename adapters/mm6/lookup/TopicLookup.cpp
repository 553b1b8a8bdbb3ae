/*
 * Gives the rest of the adapter access to topics and to the attributes stored on them. Attribute
 * reads and writes go through Attributes, which picks the set under state.namespaceUri. Task IDs
 * are resolved from the state.taskTopics table without asking the map, whereas Guids are searched
 * in the open map itself.
 */
#include "adapters/mm6/lookup/TopicLookup.h"

#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <vector>

namespace rux::mm6adapter {

namespace {

HRESULT Attributes(const AdapterState& state, IMindMapTopic* topic, CComPtr<IMindMapAttributes>& attributes)
{
    if (topic == nullptr)
        return E_FAIL;
    return topic->get_Attributes(CComBSTR(state.namespaceUri.c_str()), &attributes);
}

} // namespace

HRESULT SetAttributeValue(const AdapterState& state, IMindMapTopic* topic, const wchar_t* name, const wchar_t* value)
{
    CComPtr<IMindMapAttributes> attributes;
    HRESULT hr = Attributes(state, topic, attributes);
    if (FAILED(hr))
        return hr;
    // A null value is written as the empty text.
    return attributes->SetAttributeValue(CComBSTR(name), CComBSTR(value != nullptr ? value : L""));
}

HRESULT GetAttributeValue(const AdapterState& state, IMindMapTopic* topic, const wchar_t* name, std::wstring& value)
{
    CComPtr<IMindMapAttributes> attributes;
    HRESULT hr = Attributes(state, topic, attributes);
    CComBSTR text;
    if (SUCCEEDED(hr))
        hr = attributes->GetAttributeValue(CComBSTR(name), &text);
    // The length is passed along because a BSTR may contain null characters and may itself be null
    // for an empty text.
    if (SUCCEEDED(hr))
        value.assign(text.m_str != nullptr ? text.m_str : L"", text.Length());
    return hr;
}

HRESULT GetMmTopicByGdTaskID(const AdapterState& state, LONG taskId, CComPtr<IMindMapTopic>& topic)
{
    // An entry whose pointer is null counts as not mapped.
    const auto found = state.taskTopics.find(taskId);
    if (found == state.taskTopics.end() || !found->second)
        return E_FAIL;
    topic = found->second;
    return S_OK;
}

HRESULT GetMmTopicByGuid(const AdapterState& state, const std::wstring& guid, CComPtr<IMindMapTopic>& topic)
{
    if (!state.mmDocument)
        return E_FAIL;
    constexpr LONG kAllTopics = 1;
    CComPtr<IMindMapRange> range;
    HRESULT hr = state.mmDocument->get_Range(kAllTopics, VARIANT_TRUE, &range);
    if (FAILED(hr))
        return hr;
    CComPtr<IMindMapTopic> item;
    hr = range->get_Item(CComVariant(guid.c_str()), &item);
    if (FAILED(hr) || !item)
        return E_FAIL;
    // QueryInterface overwrites the pointer without releasing it, so an earlier topic has to be
    // let go first; on the failures above, topic is unchanged.
    topic.Release();
    return item->QueryInterface(IMindMapTopic::iid, reinterpret_cast<void**>(&topic));
}

LONG GetCountTasks(IMindMapTopics* topics)
{
    // Walks the tree with a stack of its own: a deep map does not run out of call stack.
    LONG total = 0;
    std::vector<CComPtr<IMindMapTopics>> pending{CComPtr<IMindMapTopics>(topics)};
    while (!pending.empty()) {
        CComPtr<IMindMapTopics> collection = pending.back();
        pending.pop_back();
        LONG count = 0;
        if (!collection || FAILED(collection->get_Count(&count)))
            return total;
        // For two topics of which the first has three childless subtopics, the counts added are 2,
        // 0 and 3, then 0 three times: 5 in all.
        total += count;
        for (LONG i = 1; i <= count; ++i) {
            CComPtr<IMindMapTopic> topic;
            CComPtr<IMindMapTopics> subtopics;
            if (FAILED(collection->get_Item(i, &topic)) || !topic ||
                FAILED(topic->get_SubTopics(VARIANT_TRUE, &subtopics)) || !subtopics)
                return total;
            pending.push_back(subtopics);
        }
    }
    return total;
}

} // namespace rux::mm6adapter
