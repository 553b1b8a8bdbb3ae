// Moved tasks and dependencies of the Gantt document, written to the map: a
// moved task moves its topic, and a dependency is a relationship between the
// two topics (AutoDependencies on) or an entry in their dependency attributes.

#include "adapters/mm6/AdapterParts.h"
#include "adapters/mm6/lookup/TopicLookup.h"
#include "adapters/mm6/map/DependencyEntries.h"
#include "adapters/mm6/map/MapNotification.h"
#include "adapters/mm6/map/MapParts.h"

namespace rux::mm6adapter {

namespace {

std::wstring Text(const CComBSTR& text)
{
    return text.m_str ? std::wstring(text.m_str) : std::wstring();
}

HRESULT TopicGuid(IMindMapTopic* topic, std::wstring& guid)
{
    CComBSTR text;
    const HRESULT hr = topic->get_Guid(&text);
    if (SUCCEEDED(hr))
        guid = Text(text);
    return hr;
}

// Fails when either task has no topic, so callers get both topics or an error.
HRESULT BothTopics(AdapterState& state, LONG sourceId, LONG dependentId, CComPtr<IMindMapTopic>& source,
                   CComPtr<IMindMapTopic>& dependent)
{
    HRESULT hr = GetMmTopicByGdTaskID(state, sourceId, source);
    if (SUCCEEDED(hr))
        hr = GetMmTopicByGdTaskID(state, dependentId, dependent);
    return hr;
}

// The relationship's label: the translated code, nothing for finish-to-start.
CComBSTR RelationshipLabel(AdapterState& state, RuxDependencyType type)
{
    if (type == dtFinishToStart)
        return CComBSTR(L"");
    // The untranslated code is the fallback label, so a missing translation does not stop the
    // link.
    CComBSTR code(DependencyTypeCode(type)), label;
    if (FAILED(state.documentData->TranslateString(code, &label)) || !label)
        return code;
    return label;
}

// Records a dependency in one of two ways. With autoDependencies on, the source topic gets a
// relationship to the dependent, whose label carries the type; otherwise both topics get an
// attribute entry naming the other one.
HRESULT LinkWork(AdapterState& state, LONG sourceId, LONG dependentId, RuxDependencyType type)
{
    CComPtr<IMindMapTopic> source, dependent;
    HRESULT hr = BothTopics(state, sourceId, dependentId, source, dependent);
    if (FAILED(hr))
        return hr;
    if (state.autoDependencies) {
        CComPtr<IMindMapRelationships> relationships;
        CComPtr<IMindMapRelationship> added;
        if (SUCCEEDED(hr = source->get_Relationships(&relationships)))
            hr = relationships->Add(dependent, RelationshipLabel(state, type), &added);
        return hr;
    }
    std::wstring sourceGuid, dependentGuid;
    // Both Guids are read before either attribute is written, so a failed read leaves both topics
    // as they were.
    if (FAILED(hr = TopicGuid(source, sourceGuid)) || FAILED(hr = TopicGuid(dependent, dependentGuid)))
        return hr;
    const wchar_t* code = DependencyTypeCode(type);
    // The last argument picks the side: the source lists the dependent among its successors, and
    // the dependent lists the source among its dependencies, both with the same code.
    UpdateDependencyAttribute(state, source, dependentGuid, code, true);
    UpdateDependencyAttribute(state, dependent, sourceGuid, code, false);
    return S_OK;
}

// Whether the relationship joins the two topics, in either direction.
HRESULT Joins(IMindMapRelationship* relationship, const std::wstring& a, const std::wstring& b, bool& joins)
{
    CComPtr<IMindMapTopic> one, two;
    HRESULT hr = relationship->get_ConnectedObject1(&one);
    if (SUCCEEDED(hr))
        hr = relationship->get_ConnectedObject2(&two);
    // A relationship with a missing end is reported as a failure, which ends the loop in
    // DeleteRelationshipsBetween.
    if (SUCCEEDED(hr) && (!one || !two))
        hr = E_FAIL;
    std::wstring first, second;
    if (SUCCEEDED(hr) && SUCCEEDED(hr = TopicGuid(one, first)))
        hr = TopicGuid(two, second);
    // Either direction matches, so it does not matter which topic the relationship was drawn from.
    joins = SUCCEEDED(hr) && ((first == a && second == b) || (first == b && second == a));
    return hr;
}

// Goes through the source topic's relationships and deletes each one that joins the two Guids, not
// just the first. An error ends the pass, and relationships deleted before it stay deleted.
HRESULT DeleteRelationshipsBetween(IMindMapTopic* source, const std::wstring& a, const std::wstring& b)
{
    CComPtr<IMindMapRelationships> relationships;
    HRESULT hr = source->get_Relationships(&relationships);
    LONG count = 0;
    if (SUCCEEDED(hr))
        hr = relationships->get_Count(&count);
    // A deleted relationship leaves the collection: the next one takes its place.
    for (LONG index = 1; SUCCEEDED(hr) && index <= count;) {
        CComPtr<IMindMapRelationship> relationship;
        bool joins = false;
        if (FAILED(hr = relationships->get_Item(index, &relationship)) || FAILED(hr = Joins(relationship, a, b, joins)))
            break;
        if (!joins) {
            ++index;
            continue;
        }
        // index stays and count shrinks: with three relationships and a match at 2, the former
        // third is examined next as number 2; if it does not match, the loop ends at index 3 with
        // count 2.
        if (SUCCEEDED(hr = relationship->Delete()))
            --count;
    }
    return hr;
}

HRESULT UnlinkWork(AdapterState& state, LONG sourceId, LONG dependentId)
{
    CComPtr<IMindMapTopic> source, dependent;
    HRESULT hr = BothTopics(state, sourceId, dependentId, source, dependent);
    std::wstring sourceGuid, dependentGuid;
    if (SUCCEEDED(hr) && SUCCEEDED(hr = TopicGuid(source, sourceGuid)))
        hr = TopicGuid(dependent, dependentGuid);
    if (FAILED(hr))
        return hr;
    if (state.autoDependencies)
        return DeleteRelationshipsBetween(source, sourceGuid, dependentGuid);
    // A null code makes UpdateDependencyAttribute remove the entry without adding a new one.
    UpdateDependencyAttribute(state, source, dependentGuid, nullptr, true);
    UpdateDependencyAttribute(state, dependent, sourceGuid, nullptr, false);
    return S_OK;
}

// Moves the task's topic under the topic of its current parent, at the task's current index. The
// document must already hold the new place, since both are read from it here.
HRESULT MoveWork(AdapterState& state, LONG taskId)
{
    CComPtr<ITaskTree> tree;
    CComPtr<ITask> task, parent;
    CComPtr<IMindMapTopic> topic, parentTopic;
    HRESULT hr = state.documentData->get_TaskTree(&tree);
    if (SUCCEEDED(hr))
        hr = tree->GetTask(taskId, &task);
    if (SUCCEEDED(hr))
        hr = GetMmTopicByGdTaskID(state, taskId, topic);
    if (FAILED(hr))
        return hr;
    // Anything but S_OK with a parent counts as a top-level task, which belongs under the central
    // topic.
    if (task->get_ParentTask(&parent) != S_OK || !parent) {
        hr = state.mmDocument->get_CentralTopic(&parentTopic);
    } else {
        LONG parentId = 0;
        if (SUCCEEDED(hr = parent->get_ID(&parentId)))
            hr = GetMmTopicByGdTaskID(state, parentId, parentTopic);
    }
    CComPtr<IMindMapTopics> subTopics;
    LONG index = 0;
    if (SUCCEEDED(hr))
        hr = parentTopic->get_SubTopics(VARIANT_TRUE, &subTopics);
    if (SUCCEEDED(hr))
        hr = task->get_Index(&index);
    // Topic positions start at 1: a task with index 0 is inserted at position 1, one with index 2
    // at position 3.
    if (SUCCEEDED(hr))
        hr = subTopics->Insert(topic, index + 1);
    return hr;
}

} // namespace

HRESULT TaskMove(AdapterState& state, LONG taskId)
{
    return MapNotification(state, L"RuxMm5Adapter::TaskMove", [&] { return MoveWork(state, taskId); });
}

HRESULT TaskDependencyLink(AdapterState& state, LONG fromTaskId, LONG toTaskId, RuxDependencyType type)
{
    return MapNotification(state, L"RuxMm5Adapter::TaskDependencyLink",
                           [&] { return LinkWork(state, fromTaskId, toTaskId, type); });
}

HRESULT TaskDependencyUnlink(AdapterState& state, LONG fromTaskId, LONG toTaskId)
{
    return MapNotification(state, L"RuxMm5Adapter::TaskDependencyUnlink",
                           [&] { return UnlinkWork(state, fromTaskId, toTaskId); });
}

// Replaces a dependency by unlinking and linking again with the type now held by the document's
// successor entry.
HRESULT TaskDependencyUpdate(AdapterState& state, LONG fromTaskId, LONG toTaskId)
{
    return MapNotification(state, L"RuxMm5Adapter::TaskDependencyUpdate", [&] {
        CComPtr<ITaskTree> tree;
        CComPtr<ITask> source;
        CComPtr<ITaskDependencies> successors;
        CComPtr<ITaskDependency> dependency;
        CComPtr<IMindMapTopic> sourceTopic, dependentTopic;
        RuxDependencyType type = dtFinishToStart;
        HRESULT hr = state.documentData->get_TaskTree(&tree);
        if (SUCCEEDED(hr))
            hr = tree->GetTask(fromTaskId, &source);
        if (SUCCEEDED(hr))
            hr = source->get_Successors(&successors);
        if (SUCCEEDED(hr))
            hr = successors->ItemByTaskID(toTaskId, &dependency);
        if (SUCCEEDED(hr))
            hr = BothTopics(state, fromTaskId, toTaskId, sourceTopic, dependentTopic);
        if (SUCCEEDED(hr))
            hr = dependency->get_Type(&type);
        // The type and both topics are fetched first, so a failure up to this point leaves the old
        // link in the map. The unlink is needed because LinkWork adds a relationship without
        // looking for an existing one.
        if (SUCCEEDED(hr))
            hr = TaskDependencyUnlink(state, fromTaskId, toTaskId);
        if (SUCCEEDED(hr))
            hr = TaskDependencyLink(state, fromTaskId, toTaskId, type);
        return hr;
    });
}

HRESULT UpdateDependencyAttribute(AdapterState& state, IMindMapTopic* topic, std::wstring_view otherGuid,
                                  const wchar_t* code, bool successors)
{
    const wchar_t* name = successors ? L"TaskSuccessors" : L"TaskDependencies";
    std::wstring old;
    GetAttributeValue(state, topic, name, old); // a failed read counts as the empty text
    // An old entry for the Guid ending in FS, given the code SS, is dropped and a new one ending
    // in SS is appended; malformed pieces vanish on the way.
    const std::wstring value = ReplaceDependencyEntry(old, otherGuid, code ? code : L"");
    return SetAttributeValue(state, topic, name, value.c_str());
}

// Rewrites the successor list with only those entries whose Guid still leads to a topic in the
// map. Kept entries retain their order and type code.
HRESULT PruneTaskSuccessors(AdapterState& state, IMindMapTopic* topic)
{
    std::wstring value;
    GetAttributeValue(state, topic, L"TaskSuccessors", value);
    std::wstring kept;
    for (std::wstring_view piece : DependencyPieces(value)) {
        CComPtr<IMindMapTopic> other;
        if (SUCCEEDED(GetMmTopicByGuid(state, std::wstring(piece.substr(0, kTopicGuidLength)), other)))
            kept += QuotedDependencyPiece(piece);
    }
    return SetAttributeValue(state, topic, L"TaskSuccessors", kept.c_str());
}

} // namespace rux::mm6adapter
