// Topics added, changed or deleted in the map, turned into tasks added,
// changed or deleted in the Gantt document, each as one undo step. A topic
// whose parent or next sibling is no task yet waits for it.

#include "adapters/mm6/AdapterParts.h"
#include "adapters/mm6/lookup/MapTaskInfo.h"
#include "adapters/mm6/lookup/TaskColors.h"
#include "adapters/mm6/lookup/TaskDates.h"
#include "adapters/mm6/lookup/TopicLookup.h"
#include "adapters/mm6/map/MapParts.h"
#include "adapters/mm6/map/ResourceTexts.h"
#include "adapters/mm6/map/RuxTaskProperties.h"
#include "adapters/mm6/object/AdapterSettings.h"
#include "adapters/mm6/sync/SyncParts.h"
#include "adapters/mm6/sync/SyncSupport.h"
#include "adapters/mm6/sync/TopicResourceNames.h"

#include "platform/oleaut/text/ComBstr.h"

#include <set>
#include <vector>

namespace rux::mm6adapter {

namespace {

// What an added topic needs to know of its place in the map.
struct TopicPlace {
    CComBSTR text;
    // siblingGuid stays empty for a topic without a next sibling.
    std::wstring guid, parentGuid, siblingGuid;
    CComPtr<IMindMapTopic> parent, sibling;
    bool parentIsCentral = false;
    // The place among the tasks counted from 0, or -1 for the last topic and for one not found
    // among its siblings.
    LONG index = -1;
};

// Gathers all that a new topic's handling needs before anything is changed; a topic without a
// parent gives false, so the caller leaves it alone.
bool ReadPlace(IMindMapTopic* topic, TopicPlace& place)
{
    CComPtr<IMindMapTopics> siblings;
    VARIANT_BOOL central = VARIANT_FALSE;
    LONG count = 0;
    if (FAILED(topic->get_Text(&place.text)) || FAILED(topic->get_ParentTopic(&place.parent)) || !place.parent ||
        FAILED(topic->get_NextSibling(&place.sibling)) ||
        FAILED(place.parent->get_SubTopics(VARIANT_TRUE, &siblings)) || !siblings ||
        FAILED(siblings->get_Count(&count)) || FAILED(place.parent->get_IsCentral(&central)))
        return false;
    place.guid = TopicGuid(topic);
    place.parentGuid = TopicGuid(place.parent);
    place.siblingGuid = TopicGuid(place.sibling);
    place.parentIsCentral = central != VARIANT_FALSE;
    // Map positions start at 1 and task indexes at 0. Of three subtopics the first gets 0, the
    // second 1, and the third -1 because nothing follows it.
    for (LONG position = 1; position <= count; ++position) {
        CComPtr<IMindMapTopic> each;
        if (SUCCEEDED(siblings->get_Item(position, &each)) && each.IsEqualObject(topic)) {
            place.index = position < count ? position - 1 : -1;
            break;
        }
    }
    // The Guids serve as keys for waiting topics, so an unreadable one of the topic, its parent or
    // an existing sibling makes the place unusable.
    return !place.guid.empty() && !place.parentGuid.empty() && (!place.sibling || !place.siblingGuid.empty());
}

// The Guid the topic waits for, empty when it can become a task now.
std::wstring AwaitedGuid(AdapterState& state, const TopicPlace& place)
{
    // The parent is checked only for a last subtopic; the others wait for their next sibling. With
    // A, B and C under a new topic P, A waits for B, B for C and C for P, so once P is a task they
    // follow as C, B, A.
    if (!place.sibling && !place.parentIsCentral && TaskOfTopic(state, place.parent) == 0)
        return place.parentGuid;
    if (place.sibling && TaskOfTopic(state, place.sibling) == 0)
        return place.siblingGuid;
    return {};
}

// Replays what was waiting for this Guid through the normal event handlers, which may put an entry
// back to wait for another Guid or recurse into this function.
void AddWaitingOnes(AdapterState& state, const std::wstring& guid)
{
    // The entries are copied out and erased before any handler runs, because the handlers change
    // the same containers and would disturb a running iteration. The smart pointers keep the
    // objects alive after the erase.
    std::vector<CComPtr<IMindMapTopic>> topics;
    std::vector<CComPtr<IMindMapRelationship>> relationships;
    for (auto [first, last] = state.pendingTopics.equal_range(guid); first != last; ++first)
        topics.push_back(first->second);
    state.pendingTopics.erase(guid);
    for (auto [first, last] = state.pendingRelationships.equal_range(guid); first != last; ++first)
        relationships.push_back(first->second);
    state.pendingRelationships.erase(guid);
    // Topics go before relationships, so that a relationship finds as many of its ends as possible
    // already turned into tasks.
    for (const CComPtr<IMindMapTopic>& topic : topics)
        OnAddMmTopic(state, topic);
    for (const CComPtr<IMindMapRelationship>& relationship : relationships)
        OnAddMmRelationship(state, relationship);
}

// The task's data from its topic; flag value 1 brings the attachments too.
void UpdateGdTask(AdapterState& state, IMindMapTopic* topic, ITask* task, LONG flags)
{
    RuxTaskProperties properties(state.namespaceUri, state.autocorrectDates, state.matchColorsMode);
    properties.LoadFromTopic(topic);
    // With includeFiltered set, the filter mark read from the topic is overridden before it can
    // reach the task.
    if (state.includeFiltered)
        properties.SetFiltered(false);
    CheckTaskDates(task, properties.dtStart, properties.dtEnd);
    properties.adapterState = &state;
    properties.SaveToTask(task, flags);
}

// The task's resources made equal to the names in the topic's task information.
void UpdateTaskResources(AdapterState& state, IMindMapTopic* topic, ITask* task)
{
    // Works in two passes: the first links the names that are missing and collects the wanted IDs,
    // the second removes links outside that set. A task with Crane and Rigger whose topic names
    // Crane and Slinger gains Slinger, then loses Rigger.
    NamedResources named;
    if (!ReadNamedResources(state, task, topic, named))
        return;
    std::set<LONG> ids;
    for (const std::wstring& name : named.names) {
        CComPtr<IResource> resource;
        CComPtr<ITaskResource> link;
        LONG id = 0;
        if (const auto found = state.resourceNames.find(UpperName(name)); found != state.resourceNames.end()) {
            id = found->second;
            // Noted before the link is looked up, so a resource already linked to the task
            // survives the second pass.
            ids.insert(id);
            if ((SUCCEEDED(named.taskResources->ItemByID(id, &link)) && link) ||
                FAILED(named.resources->ItemByID(id, &resource)) || !resource)
                continue;
        } else if ((resource = FindOrAddResource(state, named.resources, name, id))) {
            ids.insert(id);
        } else {
            break;
        }
        // Emptied before it is reused to receive the new link.
        link.Release();
        if (SUCCEEDED(named.taskResources->Add(resource, &link)))
            AddRefResource(state, id);
    }
    CComPtr<ITaskResources> taskResources = named.taskResources;
    LONG count = 0;
    taskResources->get_Count(&count);
    // Runs from the end because a deletion moves the later links down; going upwards would skip
    // the one after each deleted link.
    for (LONG index = count - 1; index >= 0; --index) {
        CComPtr<ITaskResource> link;
        CComPtr<IResource> resource;
        LONG id = 0;
        if (FAILED(taskResources->Item(index, &link)) || !link || FAILED(link->get_Resource(&resource)) || !resource ||
            FAILED(resource->get_ID(&id)) || ids.contains(id))
            continue;
        // Gives back the reference counted when the link was made, and only if the link is really
        // gone.
        if (SUCCEEDED(taskResources->Delete(id)))
            ReleaseRefResource(state, id);
    }
    // Called after both passes, so it works on the final set of links.
    UpdateMmTopicResourceUnits(state, task, topic, -1);
}

// An automatic colour has its own constant and its value is not read; if the automatic state
// cannot be had, the colour counts as a plain one.
LONG ColorRefOf(IMindMapColor* color)
{
    VARIANT_BOOL automatic = VARIANT_FALSE;
    LONG argb = 0;
    if (SUCCEEDED(color->get_IsAutomatic(&automatic)) && automatic != VARIANT_FALSE)
        return kAutomaticColor;
    color->get_Value(&argb);
    return BarColorFromMapColor(argb, false);
}

// The central topic names the document; its colour becomes the default task colour.
HRESULT ModifyCentralTopic(AdapterState& state, IMindMapTopic* topic)
{
    CComPtr<IDocumentProperties> properties;
    CComBSTR text;
    // The name is taken over whatever the colour mode, and a failure here does not stop the colour
    // step.
    if (SUCCEEDED(state.documentData->get_Properties(&properties)) && properties && SUCCEEDED(topic->get_Text(&text)))
        properties->put_Name(text);
    // Mode 1 takes the text colour, 2 the fill colour and 3 the line colour; with other values the
    // work ends here as a success.
    if (state.matchColorsMode < 1 || state.matchColorsMode > 3)
        return S_OK;
    CComPtr<IMindMapColor> color;
    CComPtr<ITaskTree> tree;
    CComPtr<ITaskAppearance> appearance;
    HRESULT hr = state.matchColorsMode == 1   ? topic->get_TextColor(&color)
                 : state.matchColorsMode == 2 ? topic->get_FillColor(&color)
                                              : topic->get_LineColor(&color);
    // A call that succeeds without giving a colour is turned into a failure, so ColorRefOf is not
    // handed a null pointer.
    if (SUCCEEDED(hr) && !color)
        hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = state.documentData->get_TaskTree(&tree);
    if (SUCCEEDED(hr))
        hr = tree->get_DefaultTaskAppearance(&appearance);
    if (SUCCEEDED(hr) && appearance)
        hr = appearance->put_Color(ColorRefOf(color));
    return hr;
}

// Compares the task's filter state before and after the update, since loading the topic can switch
// it, and the topic is treated differently in each case.
HRESULT ModifyTaskTopic(AdapterState& state, IMindMapTopic* topic, LONG id, bool attachmentsChanged)
{
    CComPtr<ITaskTree> tree;
    CComPtr<ITask> task;
    VARIANT_BOOL before = VARIANT_FALSE, after = VARIANT_FALSE;
    if (HRESULT hr = state.documentData->get_TaskTree(&tree); FAILED(hr))
        return hr;
    if (HRESULT hr = tree->GetTask(id, &task); FAILED(hr) || !task)
        return FAILED(hr) ? hr : E_FAIL;
    if (HRESULT hr = task->get_Filtered(&before); FAILED(hr))
        return hr;
    // Held only around the save and set back to -1 before the next possible return, so a failure
    // below cannot leave the task ignored.
    state.ignoredTaskId = id;
    UpdateGdTask(state, topic, task, attachmentsChanged ? 1 : 0);
    state.ignoredTaskId = -1;
    if (HRESULT hr = task->get_Filtered(&after); FAILED(hr))
        return hr;
    ReadMmSettings(state);
    // A visible task gets its dates written back to the topic. One that has just become filtered
    // may lose its task information there; one that was filtered before is left as it is.
    if (after == VARIANT_FALSE)
        TaskUpdate(state, id, static_cast<RuxTaskProperty>(kDatesMask));
    else if (before == VARIANT_FALSE && state.removeTasksInfo)
        ClearMmTaskInfo(topic);
    UpdateTaskResources(state, topic, task);
    return S_OK;
}

} // namespace

// Either makes a task of the topic or parks it until the one it depends on is a task. A topic that
// already has a task is left alone, so a repeated event adds no second one.
void OnAddMmTopic(AdapterState& state, IMindMapTopic* topic)
{
    // AddWaitingOnes can call this function again, so further steps may open inside this one; each
    // closes before the outer step does.
    UndoStep step(state.documentData, L"ucAddMMTopic");
    TopicPlace place;
    CComPtr<ITaskTree> tree;
    if (!ReadPlace(topic, place) || FAILED(state.documentData->get_TaskTree(&tree)) || !tree ||
        TaskOfTopic(state, topic) != 0)
        return;
    std::wstring parentFiltered;
    if (FAILED(GetAttributeValue(state, place.parent, L"Filtered", parentFiltered)))
        return;
    ReadMmSettings(state);
    // A new topic takes over its parent's filter mark. This happens before the wait, so the mark
    // is already on the topic when it is replayed.
    if ((parentFiltered == L"TRUE" || !state.convertTopicsToTasks) &&
        FAILED(SetAttributeValue(state, topic, L"Filtered", L"TRUE")))
        return;
    if (const std::wstring awaited = AwaitedGuid(state, place); !awaited.empty()) {
        // Several topics may wait under one Guid. The replay starts from the top and reads the
        // place anew, as the map may have changed meanwhile.
        state.pendingTopics.emplace(awaited, topic);
        return;
    }
    const LONG parentId = place.parentIsCentral ? 0 : TaskOfTopic(state, place.parent);
    CComPtr<ITask> task;
    LONG id = 0;
    if (FAILED(tree->AddTask(parentId, place.index, place.text, &task)) || !task || FAILED(task->get_ID(&id)))
        return;
    // Must precede AddWaitingOnes: the waiting topics ask TaskOfTopic for this one and would go
    // back to waiting if it were not recorded.
    RecordTaskTopic(state, id, topic);
    state.ignoredTaskId = id;
    UpdateGdTask(state, topic, task, kAllTaskProperties);
    state.ignoredTaskId = -1;
    TaskUpdate(state, id, static_cast<RuxTaskProperty>(kDatesMask));
    UpdateTaskResources(state, topic, task);
    AddWaitingOnes(state, place.guid);
    // The topic's stored dependencies are restored, successors included, after the waiting topics
    // have had their turn at becoming tasks.
    if (!state.autoDependencies)
        RestoreTaskDependencies(state, topic, false);
    state.PutModified(true);
}

// A topic that is neither central nor a task changes nothing in the task tree, yet still marks the
// adapter modified.
void OnModifyMmTopic(AdapterState& state, IMindMapTopic* topic, bool attachmentsChanged)
{
    UndoStep step(state.documentData, L"ucModifyMMTopic");
    VARIANT_BOOL central = VARIANT_FALSE;
    topic->get_IsCentral(&central);
    HRESULT hr = S_OK;
    if (central != VARIANT_FALSE)
        hr = ModifyCentralTopic(state, topic);
    else if (const LONG id = TaskOfTopic(state, topic); id != 0)
        hr = ModifyTaskTopic(state, topic, id, attachmentsChanged);
    if (SUCCEEDED(hr))
        state.PutModified(true);
}

void OnDeleteMmTopic(AdapterState& state, IMindMapTopic* topic)
{
    UndoStep step(state.documentData, L"ucDeleteMMTopic");
    CComPtr<ITaskTree> tree;
    if (FAILED(state.documentData->get_TaskTree(&tree)) || !tree)
        return;
    // The ID is fetched first because both maps are then cleared of the pair; an entry left in
    // either would tie a deleted task to a topic.
    if (const LONG id = TaskOfTopic(state, topic); id != 0) {
        tree->DeleteTask(id);
        state.taskTopics.erase(id);
        state.topicTasks.erase(CComPtr<IMindMapTopic>(topic));
    }
    state.PutModified(true);
}

} // namespace rux::mm6adapter
