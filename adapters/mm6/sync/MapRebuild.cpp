// Reading the map into the Gantt document: FileOpen, FileNew, Refresh and the
// rebuild they start. Every topic below the central topic becomes a task, in
// the map's order and nesting; a parent receives its data after its subtasks,
// so a parent topic without dates spans its children.

#include "adapters/mm6/AdapterParts.h"
#include "adapters/mm6/attachments/TopicAttachments.h"
#include "adapters/mm6/connection/MindMapConnection.h"
#include "adapters/mm6/connection/WriteGuards.h"
#include "adapters/mm6/lookup/TopicLookup.h"
#include "adapters/mm6/map/MapParts.h"
#include "adapters/mm6/map/RuxTaskProperties.h"
#include "adapters/mm6/sync/SyncParts.h"
#include "adapters/mm6/sync/SyncSupport.h"

#include "common/files/UndoRecordingPause.h"
#include "platform/oleaut/text/ComBstr.h"

#include <new>

namespace rux::mm6adapter {

namespace {

// The first start and the last end of a level of tasks; 0 is no date.
struct DateSpan {
    DATE first = 0;
    DATE last = 0;

    void Take(DATE start, DATE end)
    {
        // A topic without dates leaves the span as it is.
        if (start != 0 && (first == 0 || first > start))
            first = start;
        if (end != 0 && (last == 0 || last < end))
            last = end;
    }
};

void FillMissingDates(RuxTaskProperties& properties, DATE parentStart)
{
    if (properties.dtStart == 0) {
        properties.dtStart = parentStart;
        if (parentStart == 0 && properties.dtEnd != 0)
            properties.dtStart = properties.dtEnd;
    }
    if (properties.dtEnd < properties.dtStart || (properties.dtEnd == 0 && properties.dtStart != 0))
        properties.dtEnd = properties.dtStart;
}

// A branch hidden from the Gantt side hides all of it: the parent's "Filtered"
// is written into the topic.
void InheritFiltered(AdapterState& state, IMindMapTopic* topic, IMindMapTopic* parent, RuxTaskProperties& properties)
{
    std::wstring parentValue, ownValue;
    if (FAILED(GetAttributeValue(state, parent, L"Filtered", parentValue)) || parentValue != L"TRUE")
        return;
    if (SUCCEEDED(GetAttributeValue(state, topic, L"Filtered", ownValue)) && ownValue == L"TRUE")
        return;
    SetAttributeValue(state, topic, L"Filtered", L"TRUE");
    if (!state.includeFiltered)
        properties.SetFiltered(true);
}

// mayHoldInk is false below a topic whose XML (which holds its subtree) had no
// ink tag: its subtopics' XML is not taken again.
void UpdateTasks(AdapterState& state, IMindMapTopics* topics, ITasks* tasks, DATE parentStart, DateSpan& span,
                 bool mayHoldInk)
{
    LONG count = 0;
    if (FAILED(topics->get_Count(&count)))
        return;
    for (LONG index = 1; index <= count; ++index) {
        CComPtr<IMindMapTopic> topic;
        if (FAILED(topics->get_Item(index, &topic)) || !topic)
            return;
        RuxTaskProperties properties(state.namespaceUri, state.autocorrectDates, state.matchColorsMode);
        properties.subtreeMayHoldInk = mayHoldInk;
        properties.LoadFromTopic(topic);
        if (state.includeFiltered)
            properties.SetFiltered(false);
        FillMissingDates(properties, parentStart);

        CComPtr<ITask> task;
        CComPtr<IMindMapTopic> parent;
        if (FAILED(tasks->Add(-1, nullptr, &task)) || !task || FAILED(topic->get_ParentTopic(&parent)))
            return;
        InheritFiltered(state, topic, parent, properties);

        CComPtr<IMindMapTopics> subtopics;
        CComPtr<ITasks> subtasks;
        if (SUCCEEDED(topic->get_SubTopics(VARIANT_TRUE, &subtopics)) && subtopics &&
            SUCCEEDED(task->get_Subtasks(&subtasks)) && subtasks) {
            DateSpan branch;
            UpdateTasks(state, subtopics, subtasks, properties.dtStart, branch, properties.subtreeMayHoldInk);
            if (branch.last != 0 && branch.first == 0)
                branch.first = branch.last;
            if (properties.dtStart == 0 && branch.first != 0) {
                properties.dtStart = branch.first;
                properties.dtEnd = branch.last;
            }
            span.Take(branch.first, branch.last);
        }

        LONG id = 0;
        task->get_ID(&id);
        state.ignoredTaskId = id;
        properties.SaveToTask(task, 0);
        state.ignoredTaskId = -1;
        state.documentData->ProgressNextTask();

        AddTaskResources(state, task, topic);
        CopyMmAttachmentsToTask(state, task, topic);
        RecordTaskTopic(state, id, topic);
        span.Take(properties.dtStart, properties.dtEnd);
        // The dates as the Gantt document now has them go back to the topic.
        TaskUpdate(state, id, static_cast<RuxTaskProperty>(kDatesMask));
    }
}

void ReadTopics(AdapterState& state, ITaskTree* tree)
{
    CComPtr<IMindMapTopic> central;
    if (FAILED(state.mmDocument->get_CentralTopic(&central)) || !central)
        return;
    CComPtr<IMindMapTopics> subtopics;
    CComPtr<ITasks> roots;
    const bool haveSubtopics = SUCCEEDED(central->get_SubTopics(VARIANT_TRUE, &subtopics)) && subtopics;
    if (haveSubtopics && SUCCEEDED(tree->get_RootTasks(&roots)) && roots) {
        state.documentData->ShowProgress(state.topicCount);
        DateSpan span;
        UpdateTasks(state, subtopics, roots, 0, span, true);
        state.documentData->ProgressNextTask();
    }
    state.documentData->AdjustTimeRange();
    CComBSTR settings;
    if (SUCCEEDED(ReadViewSettings(state, central, settings)))
        state.documentData->put_CurrentViewSettings(settings);
    if (haveSubtopics)
        UpdateDependenciesFromMm(state, subtopics);
}

// The whole document from the map; the map's events are off and the Gantt
// document's notifications come back only with dates.
void UpdateDocumentData(AdapterState& state, IMindMapDocument* document)
{
    MapWriteScope mapWrite(state);
    GanttWriteScope ganttWrite(state);
    MmEventsPause pause(state);
    // A rebuild is no undo step: the history is cleared when it ends.
    const common::UndoRecordingPause undoPause(state.documentData);
    if (!state.mmDocument.IsEqualObject(document))
        state.mmDocument = document;
    if (FAILED(state.documentData->DeleteContents(VARIANT_FALSE)))
        return;
    state.taskTopics.clear();
    state.topicTasks.clear();
    state.pendingTopics.clear();
    state.documentData->ShowProgress(0);

    CComPtr<ITaskTree> tree;
    if (SUCCEEDED(state.documentData->get_TaskTree(&tree)) && tree) {
        CComPtr<IMindMapTopic> central;
        state.mmDocument->get_CentralTopic(&central);
        UpdateDocumentProperties(state);
        UpdateResources(state);
        // The map's resource lists are written once, after every task has its resources.
        state.readingResources = true;
        ReadTopics(state, tree);
        state.readingResources = false;
        UpdateMmResources(state);
    }
    FilePropertiesUpdate(state);
    RestoreAttributes(state);
    // The window's thread keeps its priority: the rebuild runs to its end either way.
    state.documentData->HideProgress();
}

} // namespace

void UpdateDocumentDataThread(AdapterState& state, IMindMapDocument* document)
{
    if (document == nullptr || !state.documentData)
        return;
    state.topicCount = 0;
    CComPtr<IMindMapTopic> central;
    CComPtr<IMindMapTopics> subtopics;
    if (SUCCEEDED(document->get_CentralTopic(&central)) && central &&
        SUCCEEDED(central->get_SubTopics(VARIANT_TRUE, &subtopics)) && subtopics)
        state.topicCount = GetCountTasks(subtopics);
    UpdateDocumentData(state, document);
}

HRESULT UpdateDocumentDataThread(AdapterState& state)
{
    UpdateDocumentDataThread(state, state.mmDocument);
    return S_OK;
}

HRESULT FileOpen(AdapterState& state, LONG, BSTR fileName)
{
    if (!state.mmApplication) {
        if (HRESULT hr = LaunchMindManager(state); FAILED(hr))
            return hr;
        state.mmApplication->put_Visible(VARIANT_FALSE);
    }
    CComPtr<IMindMapDocuments> documents;
    if (HRESULT hr = state.mmApplication->get_Documents(VARIANT_TRUE, &documents); FAILED(hr))
        return hr;
    state.mmDocument.Release();
    if (HRESULT hr = documents->Open(fileName, CComBSTR(L""), VARIANT_FALSE, &state.mmDocument); FAILED(hr))
        return hr;
    state.mmApplication->put_Visible(VARIANT_FALSE);
    state.fileIsNew = false;
    UpdateDocumentDataThread(state, state.mmDocument);
    state.PutModified(false);
    return S_OK;
}

HRESULT FileNew(AdapterState& state, LONG)
{
    if (!state.mmApplication)
        if (HRESULT hr = LaunchMindManager(state); FAILED(hr))
            return hr;
    CComPtr<IMindMapDocuments> documents;
    if (HRESULT hr = state.mmApplication->get_Documents(VARIANT_TRUE, &documents); FAILED(hr))
        return hr;
    state.mmDocument.Release();
    if (HRESULT hr = documents->Add(VARIANT_FALSE, &state.mmDocument); FAILED(hr))
        return hr;
    state.fileIsNew = true;
    UpdateMmResources(state);
    state.PutModified(false);
    return S_OK;
}

HRESULT Refresh(AdapterState& state)
{
    try {
        UpdateDocumentDataThread(state, state.mmDocument);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
    return state.documentData ? state.documentData->DocumentLoaded() : E_FAIL;
}

} // namespace rux::mm6adapter
