// Relationships added or deleted in the map, turned into dependencies linked
// or unlinked in the Gantt document while dependencies are kept as
// relationships. The type comes from the relationship's callout labels.

#include "adapters/mm6/connection/WriteGuards.h"
#include "adapters/mm6/sync/SyncParts.h"
#include "adapters/mm6/sync/SyncSupport.h"

#include "platform/oleaut/text/ComBstr.h"

namespace rux::mm6adapter {

namespace {

// Keeps the Gantt document's dependencies in step with the map's relationships, where the first
// connected topic is the source and the second the dependent. Adding finds the tasks of both
// topics, reads the type from the callouts and links; deleting unlinks the same pair. A
// relationship whose topic has no task yet waits in state.pendingRelationships under that topic's
// Guid. ExistGdDependency tells the event dispatch whether a relationship is worth remaking when
// one of its callouts goes. Nothing is linked or unlinked unless autoDependencies is set and the
// relationship is valid.
bool IsFollowed(AdapterState& state, IMindMapRelationship* relationship)
{
    VARIANT_BOOL valid = VARIANT_FALSE;
    return SUCCEEDED(relationship->get_IsValid(&valid)) && state.autoDependencies && valid != VARIANT_FALSE;
}

// Both ends must be topics that can be read; otherwise the callers leave the dependency as it is.
bool ConnectedTopics(IMindMapRelationship* relationship, CComPtr<IMindMapTopic>& first, CComPtr<IMindMapTopic>& second)
{
    return SUCCEEDED(relationship->get_ConnectedObject1(&first)) && first &&
           SUCCEEDED(relationship->get_ConnectedObject2(&second)) && second;
}

// Callouts carry the type in the document's language. If the translation fails, the key itself is
// used, so a plain "SS" still matches.
std::wstring Translated(IDocumentData* document, const wchar_t* key)
{
    CComBSTR text;
    if (FAILED(document->TranslateString(CComBSTR(key), &text)))
        return key;
    return std::wstring(TextOf(text));
}

// The type the callouts give; a later callout overrides an earlier one.
HRESULT CalloutType(AdapterState& state, IMindMapRelationship* relationship, RuxDependencyType& type)
{
    // Finish-to-start is what remains when no callout names another type, so it has no text of its
    // own to compare.
    type = dtFinishToStart;
    CComPtr<IMindMapTopics> labels;
    LONG count = 0;
    if (HRESULT hr = relationship->get_LabelTopics(&labels); FAILED(hr) || !labels)
        return FAILED(hr) ? hr : E_FAIL;
    if (HRESULT hr = labels->get_Count(&count); FAILED(hr))
        return hr;
    const std::wstring startStart = Translated(state.documentData, L"SS");
    const std::wstring startFinish = Translated(state.documentData, L"SF");
    const std::wstring finishFinish = Translated(state.documentData, L"FF");
    for (LONG index = 1; index <= count; ++index) {
        CComPtr<IMindMapTopic> label;
        CComBSTR text;
        if (HRESULT hr = labels->get_Item(index, &label); FAILED(hr) || !label)
            return FAILED(hr) ? hr : E_FAIL;
        // A callout about to be deleted is still in the collection and must not set the type.
        if (state.deletingTopic.IsEqualObject(label))
            continue;
        if (HRESULT hr = label->get_Text(&text); FAILED(hr))
            return hr;
        // The whole text must match, and other callouts leave the type alone: "SS", "note", "FF"
        // ends as finish-to-finish.
        if (TextOf(text) == startFinish)
            type = dtStartToFinish;
        else if (TextOf(text) == finishFinish)
            type = dtFinishToFinish;
        else if (TextOf(text) == startStart)
            type = dtStartToStart;
    }
    return S_OK;
}

// A relationship waits once under a Guid, however often it is met.
void AddPendingRelationship(AdapterState& state, const std::wstring& guid, IMindMapRelationship* relationship)
{
    // Several relationships can wait under one Guid, so the key alone does not show a duplicate;
    // the objects themselves are compared.
    const auto [first, last] = state.pendingRelationships.equal_range(guid);
    for (auto each = first; each != last; ++each)
        if (each->second.IsEqualObject(relationship))
            return;
    state.pendingRelationships.emplace(guid, relationship);
}

} // namespace

void OnAddMmRelationship(AdapterState& state, IMindMapRelationship* relationship)
{
    UndoStep step(state.documentData, L"ucAddMMRelationship");
    // The scope covers the Delete at the end: DocObjectEvent ignores the event it causes, so the
    // refused relationship is not handled again as a deletion.
    MapWriteScope mapWrite(state);
    if (!IsFollowed(state, relationship))
        return;
    state.PutModified(true);
    CComPtr<IMindMapTopic> first, second;
    if (!ConnectedTopics(relationship, first, second))
        return;
    const LONG source = TaskOfTopic(state, first);
    // Task id 0 means the topic has no task yet. If both ends lack one, the relationship waits
    // under the first topic's Guid only.
    if (source == 0)
        return AddPendingRelationship(state, TopicGuid(first), relationship);
    const LONG dependent = TaskOfTopic(state, second);
    if (dependent == 0)
        return AddPendingRelationship(state, TopicGuid(second), relationship);
    RuxDependencyType type = dtFinishToStart;
    CComPtr<ITaskTree> tree;
    // Unreadable callouts leave the relationship in the map unlinked; only a link the task tree
    // refuses deletes it.
    if (FAILED(CalloutType(state, relationship, type)) || FAILED(state.documentData->get_TaskTree(&tree)) || !tree)
        return;
    // A relationship with no dependency behind it would show a link the Gantt document does not
    // have, so it is removed from the map.
    if (FAILED(tree->DependencyLink(source, dependent, type)))
        relationship->Delete();
}

void OnDeleteMmRelationship(AdapterState& state, IMindMapRelationship* relationship)
{
    UndoStep step(state.documentData, L"ucDeleteMMRelationship");
    MapWriteScope mapWrite(state);
    if (!IsFollowed(state, relationship))
        return;
    state.PutModified(true);
    CComPtr<IMindMapTopic> first, second;
    CComPtr<ITaskTree> tree;
    if (!ConnectedTopics(relationship, first, second) || FAILED(state.documentData->get_TaskTree(&tree)) || !tree)
        return;
    // The pair of tasks is enough to unlink; the callouts are not read, so a type changed since
    // linking does not matter.
    tree->DependencyUnlink(TaskOfTopic(state, first), TaskOfTopic(state, second));
}

// The answer steers CalloutEvent: false stops it, true lets it unlink and link again. Where a read
// fails the answer is false, so nothing is remade on uncertain ground.
bool ExistGdDependency(AdapterState& state, IMindMapRelationship* relationship)
{
    MapWriteScope mapWrite(state);
    VARIANT_BOOL valid = VARIANT_FALSE;
    if (FAILED(relationship->get_IsValid(&valid)))
        return false;
    // True does no harm here, since both handlers return early for a relationship that is not
    // followed.
    if (!state.autoDependencies || valid == VARIANT_FALSE)
        return true;
    CComPtr<IMindMapTopic> first, second;
    if (!ConnectedTopics(relationship, first, second))
        return false;
    const LONG source = TaskOfTopic(state, first), dependent = TaskOfTopic(state, second);
    // A relationship still waiting for a task counts as existing; adding it again leaves a single
    // entry, because AddPendingRelationship drops duplicates.
    if (source == 0 || dependent == 0)
        return true;
    CComPtr<ITaskTree> tree;
    VARIANT_BOOL exists = VARIANT_FALSE;
    return SUCCEEDED(state.documentData->get_TaskTree(&tree)) && tree &&
           SUCCEEDED(tree->TaskPathExists(source, dependent, &exists)) && exists != VARIANT_FALSE;
}

} // namespace rux::mm6adapter
