/*
 * Ties topics to tasks through two maps in the adapter state that are written together, and brings
 * resource names to the upper-cased form used as key. The resource text reader turns ";" into ",",
 * so the name lookup also tries to get back to the stored spelling.
 */
#include "adapters/mm6/sync/SyncSupport.h"
#include "adapters/mm6/lookup/TopicLookup.h"

#include "platform/oleaut/text/ComBstr.h"

#include <cwctype>
#include <optional>
#include <vector>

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

namespace {

// A name stored with ";" reads back with ","; the forms a name may have had
// are tried in key order, so the first match is the first such name the map holds.
constexpr std::size_t kMaxTriedSeparators = 10;

std::optional<std::wstring> StoredWithSemicolons(const AdapterState& state, const std::wstring& upper)
{
    std::vector<std::size_t> commas;
    for (std::size_t at = upper.find(L','); at != std::wstring::npos; at = upper.find(L',', at + 1))
        commas.push_back(at);
    // Each comma doubles the number of forms, so beyond ten it is cheaper to go through the known
    // names and keep the smallest that matches.
    if (commas.size() > kMaxTriedSeparators) {
        const std::wstring* first = nullptr;
        for (const auto& [name, id] : state.resourceNames)
            if ((first == nullptr || name < *first) && NormalisedResourceName(name) == upper)
                first = &name;
        return first != nullptr ? std::optional<std::wstring>(*first) : std::nullopt;
    }
    std::wstring tried = upper;
    // Form 0 is the name itself, which the caller has already tried. For "A,B,C" the forms 1 to 3
    // give "A,B;C", "A;B,C" and "A;B;C", in key order since "," sorts before ";".
    for (std::size_t form = 1; form < (std::size_t(1) << commas.size()); ++form) {
        for (std::size_t i = 0; i < commas.size(); ++i)
            tried[commas[i]] = (form >> (commas.size() - 1 - i)) & 1 ? L';' : L',';
        if (state.resourceNames.contains(tried))
            return tried;
    }
    return std::nullopt;
}

} // namespace

KnownResourceName KnownResourceNameIn(const AdapterState& state)
{
    // Holds the state by reference, so the returned function must not outlive it.
    return [&state](std::wstring_view normalised) -> std::optional<std::wstring> {
        std::wstring upper = UpperName(normalised);
        if (state.resourceNames.contains(upper))
            return upper;
        // Only a name that holds a separator can be stored in the other form.
        if (upper.find(L',') == std::wstring::npos)
            return std::nullopt;
        return StoredWithSemicolons(state, upper);
    };
}

LONG TaskOfTopic(const AdapterState& state, IMindMapTopic* topic)
{
    const auto found = state.topicTasks.find(CComPtr<IMindMapTopic>(topic));
    return found == state.topicTasks.end() ? 0 : found->second;
}

void RecordTaskTopic(AdapterState& state, LONG taskId, IMindMapTopic* topic)
{
    // Both directions are written together; whoever removes a task has to erase both.
    state.taskTopics[taskId] = topic;
    state.topicTasks[CComPtr<IMindMapTopic>(topic)] = taskId;
}

// The document is not owned and must outlive the step; a null one makes the step do nothing.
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
