#include "adapters/mm6/sync/SyncSupport.h"
#include "adapters/mm6/lookup/TopicLookup.h"

#include "platform/oleaut/text/ComBstr.h"

#include <cwctype>

namespace rux::mm6adapter {

std::wstring TopicGuid(IMindMapTopic* topic)
{
    CComBSTR guid;
    if (topic == nullptr || FAILED(topic->get_Guid(&guid)))
        return {};
    return std::wstring(TextOf(guid));
}

std::wstring UpperName(std::wstring_view name)
{
    std::wstring upper(name);
    for (wchar_t& each : upper)
        each = static_cast<wchar_t>(std::towupper(each));
    return upper;
}

KnownResourceName KnownResourceNameIn(const AdapterState& state)
{
    return [&state](std::wstring_view normalised) -> std::optional<std::wstring> {
        std::wstring upper = UpperName(normalised);
        if (state.resourceNames.contains(upper))
            return upper;
        // Only a name that holds a separator can be stored in the other form.
        if (upper.find(L',') == std::wstring::npos)
            return std::nullopt;
        for (const auto& [name, id] : state.resourceNames)
            if (NormalisedResourceName(name) == upper)
                return name;
        return std::nullopt;
    };
}

LONG TaskOfTopic(const AdapterState& state, IMindMapTopic* topic)
{
    const auto found = state.topicTasks.find(CComPtr<IMindMapTopic>(topic));
    return found == state.topicTasks.end() ? 0 : found->second;
}

void RecordTaskTopic(AdapterState& state, LONG taskId, IMindMapTopic* topic)
{
    state.taskTopics[taskId] = topic;
    state.topicTasks[CComPtr<IMindMapTopic>(topic)] = taskId;
}

UndoStep::UndoStep(IDocumentData* document, const wchar_t* captionKey) : document_(document)
{
    if (document_ != nullptr)
        document_->BeginTransaction(CComBSTR(captionKey));
}

UndoStep::~UndoStep()
{
    if (document_ != nullptr)
        document_->EndTransaction();
}

} // namespace rux::mm6adapter
