// The dependencies of the map while it is read: from its relationships when
// the adapter keeps dependencies as relationships, else from the topic
// attributes "TaskDependencies" and "TaskSuccessors".

#include "adapters/mm6/lookup/TopicLookup.h"
#include "adapters/mm6/map/DependencyEntries.h"
#include "adapters/mm6/map/MapParts.h"
#include "adapters/mm6/sync/SyncParts.h"
#include "adapters/mm6/sync/SyncSupport.h"

#include "platform/oleaut/text/ComBstr.h"

#include <vector>

namespace rux::mm6adapter {

namespace {

// Links the map's dependencies into the Gantt document's task tree, walking the topics depth
// first. With autoDependencies set, each topic's relationships go through the delete and add
// handlers for relationships. Otherwise the attribute text is split into pieces, a topic Guid
// followed by a type code, and each piece is linked through DependencyLink. The attribute is then
// written back with only the pieces that linked. Topics must have their tasks before this runs,
// because TaskOfTopic supplies the ends of a link.
enum class LinkMode { Predecessors, Successors };

// The relationships of a topic as they are now: remaking one may delete it from the map.
std::vector<CComPtr<IMindMapRelationship>> TopicRelationships(IMindMapTopic* topic)
{
    std::vector<CComPtr<IMindMapRelationship>> found;
    CComPtr<IMindMapRelationships> relationships;
    LONG count = 0;
    // A failed read gives an empty list, so the caller's loop does nothing for this topic.
    if (FAILED(topic->get_Relationships(&relationships)) || !relationships || FAILED(relationships->get_Count(&count)))
        return found;
    for (LONG index = 1; index <= count; ++index) {
        CComPtr<IMindMapRelationship> relationship;
        if (SUCCEEDED(relationships->get_Item(index, &relationship)) && relationship)
            found.push_back(relationship);
    }
    return found;
}

// Links the entries of one attribute value; the entries that linked make the kept text.
HRESULT LinkDependenciesFromText(AdapterState& state, IMindMapTopic* topic, std::wstring_view value, LinkMode mode,
                                 std::wstring& kept)
{
    CComPtr<ITaskTree> tree;
    // Failing here, before any piece is tried, makes RestoreAttribute leave the stored text as it
    // was.
    if (HRESULT hr = state.documentData->get_TaskTree(&tree); FAILED(hr))
        return hr;
    const std::vector<std::wstring_view> pieces = DependencyPieces(value);
    if (pieces.empty())
        return S_OK; // most topics have no entries: nothing to look up
    const std::wstring guid = TopicGuid(topic);
    const LONG self = TaskOfTopic(state, topic);
    for (std::wstring_view piece : pieces) {
        CComPtr<IMindMapTopic> other;
        // A piece whose topic is not found is skipped before it reaches the kept text, so it
        // disappears from the attribute.
        if (FAILED(GetMmTopicByGuid(state, std::wstring(piece.substr(0, kTopicGuidLength)), other)) || !other)
            continue;
        const LONG otherTask = TaskOfTopic(state, other);
        const RuxDependencyType type = DependencyTypeFromCode(piece.substr(kTopicGuidLength));
        HRESULT linked = S_OK;
        if (mode == LinkMode::Predecessors) {
            // The predecessor is the first argument: here the other topic's task comes first, in
            // the successor case below this topic's own.
            linked = tree->DependencyLink(otherTask, self, type);
            // The other topic's side is updated under this topic's Guid, with the type's code
            // after a successful link and null after a refused one.
            UpdateDependencyAttribute(state, other, guid, SUCCEEDED(linked) ? DependencyTypeCode(type) : nullptr, true);
        } else {
            linked = tree->DependencyLink(self, otherTask, type);
        }
        if (SUCCEEDED(linked))
            kept += QuotedDependencyPiece(piece);
    }
    return S_OK;
}

// A refused link is no failure of the pass: with three pieces and one refused, the attribute is
// rewritten with the other two. With no pieces at all, empty text is written.
void RestoreAttribute(AdapterState& state, IMindMapTopic* topic, const wchar_t* name, LinkMode mode)
{
    std::wstring value, kept;
    if (SUCCEEDED(GetAttributeValue(state, topic, name, value)) &&
        SUCCEEDED(LinkDependenciesFromText(state, topic, value, mode, kept)))
        SetAttributeValue(state, topic, name, kept.c_str());
}

} // namespace

// The full read passes skipSuccessors as true, so there each link is made once, from its
// dependent's "TaskDependencies". The pruning comes last in both cases, when the links are
// settled.
void RestoreTaskDependencies(AdapterState& state, IMindMapTopic* topic, bool skipSuccessors)
{
    RestoreAttribute(state, topic, L"TaskDependencies", LinkMode::Predecessors);
    if (!skipSuccessors)
        RestoreAttribute(state, topic, L"TaskSuccessors", LinkMode::Successors);
    PruneTaskSuccessors(state, topic);
}

HRESULT UpdateDependenciesFromMm(AdapterState& state, IMindMapTopics* topics)
{
    CComPtr<ITaskTree> tree;
    if (HRESULT hr = state.documentData->get_TaskTree(&tree); FAILED(hr))
        return hr;
    LONG count = 0;
    if (HRESULT hr = topics->get_Count(&count); FAILED(hr))
        return hr;
    for (LONG index = 1; index <= count; ++index) {
        CComPtr<IMindMapTopic> topic;
        // A topic that cannot be read ends the whole walk, and the recursion hands the error up;
        // links made before it stay.
        if (HRESULT hr = topics->get_Item(index, &topic); FAILED(hr) || !topic)
            return FAILED(hr) ? hr : E_FAIL;
        if (state.autoDependencies) {
            // Made again from scratch: a link the model refuses deletes its relationship.
            for (const CComPtr<IMindMapRelationship>& relationship : TopicRelationships(topic)) {
                // The old dependency is unlinked first, so the add handler links with the type the
                // callouts give now.
                OnDeleteMmRelationship(state, relationship);
                OnAddMmRelationship(state, relationship);
            }
        } else {
            RestoreTaskDependencies(state, topic, true);
        }
        CComPtr<IMindMapTopics> subtopics;
        if (HRESULT hr = topic->get_SubTopics(VARIANT_TRUE, &subtopics); FAILED(hr) || !subtopics)
            return FAILED(hr) ? hr : E_FAIL;
        if (HRESULT hr = UpdateDependenciesFromMm(state, subtopics); FAILED(hr))
            return hr;
    }
    return S_OK;
}

} // namespace rux::mm6adapter
