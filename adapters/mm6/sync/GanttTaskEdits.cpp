// Task notifications of the Gantt document written to the map: a new task
// becomes a subtopic at the same place, a changed task rewrites the changed
// properties of its topic, a deleted task deletes its topic.

#include "adapters/mm6/AdapterParts.h"
#include "adapters/mm6/attachments/TopicAttachments.h"
#include "adapters/mm6/connection/WriteGuards.h"
#include "adapters/mm6/lookup/TopicLookup.h"
#include "adapters/mm6/map/RuxTaskProperties.h"
#include "adapters/mm6/sync/NotificationFrame.h"
#include "adapters/mm6/sync/SyncSupport.h"

#include "platform/oleaut/text/ComBstr.h"

namespace rux::mm6adapter {

namespace {

constexpr LONG kDateProperties = tpStartDate | tpEndDate | tpDuration;

HRESULT UpdateMmTopic(AdapterState& state, ITask* task, IMindMapTopic* topic, LONG mask)
{
    MapWriteScope mapWrite(state);
    RuxTaskProperties properties(state.namespaceUri, state.autocorrectDates, state.matchColorsMode);
    properties.LoadFromTask(task, mask);
    if (state.includeFiltered)
        properties.SetFiltered(false);
    return properties.SaveToTopic(topic);
}

HRESULT GetTask(AdapterState& state, LONG taskId, CComPtr<ITask>& task)
{
    CComPtr<ITaskTree> tree;
    if (HRESULT hr = state.documentData->get_TaskTree(&tree); FAILED(hr))
        return hr;
    if (HRESULT hr = tree->GetTask(taskId, &task); FAILED(hr))
        return hr;
    return task ? S_OK : E_FAIL;
}

// The topic under which a task's topic goes: its parent's, or the central topic.
HRESULT ParentTopic(AdapterState& state, ITask* task, CComPtr<IMindMapTopic>& topic)
{
    CComPtr<ITask> parent;
    if (task->get_ParentTask(&parent) != S_OK || !parent)
        return state.mmDocument->get_CentralTopic(&topic);
    LONG parentId = 0;
    if (HRESULT hr = parent->get_ID(&parentId); FAILED(hr))
        return hr;
    return GetMmTopicByGdTaskID(state, parentId, topic);
}

HRESULT AddTaskTopic(AdapterState& state, LONG taskId)
{
    CComPtr<ITask> task;
    CComBSTR name;
    CComPtr<IMindMapTopic> parent, topic;
    CComPtr<IMindMapTopics> subtopics;
    LONG index = 0;
    if (HRESULT hr = GetTask(state, taskId, task); FAILED(hr))
        return hr;
    if (HRESULT hr = task->get_Name(&name); FAILED(hr))
        return hr;
    if (HRESULT hr = ParentTopic(state, task, parent); FAILED(hr) || !parent)
        return FAILED(hr) ? hr : E_FAIL;
    if (name.Length() == 0)
        name = L"Temp"; // the map makes no topic without text; the name itself is written below
    if (HRESULT hr = parent->get_SubTopics(VARIANT_TRUE, &subtopics); FAILED(hr) || !subtopics)
        return FAILED(hr) ? hr : E_FAIL;
    if (HRESULT hr = subtopics->AddSubTopic(name, &topic); FAILED(hr) || !topic)
        return FAILED(hr) ? hr : E_FAIL;
    if (HRESULT hr = task->get_Index(&index); FAILED(hr))
        return hr;
    subtopics->Insert(topic, index + 1);
    RecordTaskTopic(state, taskId, topic);
    UpdateMmTopic(state, task, topic, kNewTopicMask);
    CopyMmAttachmentsToTask(state, task, topic);
    return S_OK;
}

HRESULT UpdateTaskTopic(AdapterState& state, LONG taskId, LONG mask)
{
    if (taskId == state.ignoredTaskId)
        return S_OK; // the adapter is writing this task from its topic right now
    CComPtr<ITask> task;
    CComPtr<IMindMapTopic> topic;
    if (HRESULT hr = GetTask(state, taskId, task); FAILED(hr))
        return hr;
    if (FAILED(GetMmTopicByGdTaskID(state, taskId, topic)) || !topic)
        return S_OK;
    VARIANT_BOOL filtered = VARIANT_FALSE;
    if (HRESULT hr = task->get_Filtered(&filtered); FAILED(hr))
        return hr;
    // A filtered task's topic keeps what it has.
    if (filtered == VARIANT_FALSE)
        UpdateMmTopic(state, task, topic, mask);
    return S_OK;
}

HRESULT DeleteTaskTopic(AdapterState& state, LONG taskId)
{
    CComPtr<IMindMapTopic> topic;
    if (HRESULT hr = GetMmTopicByGdTaskID(state, taskId, topic); FAILED(hr) || !topic)
        return FAILED(hr) ? hr : E_FAIL;
    topic->Delete();
    state.taskTopics.erase(taskId);
    state.topicTasks.erase(topic);
    return S_OK;
}

} // namespace

HRESULT TaskNew(AdapterState& state, LONG taskId)
{
    if (state.ganttWriteDepth > 0)
        return S_FALSE;
    return RunNotification(state, L"RuxMm5Adapter::TaskNew", EventsPause::BeforeFetch,
                           [&] { return AddTaskTopic(state, taskId); });
}

HRESULT TaskUpdate(AdapterState& state, LONG taskId, RuxTaskProperty property)
{
    // Dates the Gantt document computes go back to the map even while the adapter writes to it.
    if (state.ganttWriteDepth > 0 && (property & kDateProperties) == 0)
        return S_FALSE;
    return RunNotification(state, L"RuxMm5Adapter::TaskUpdate", EventsPause::BeforeFetch,
                           [&] { return UpdateTaskTopic(state, taskId, property); });
}

HRESULT TaskDelete(AdapterState& state, LONG taskId)
{
    if (state.ganttWriteDepth > 0)
        return S_FALSE;
    return RunNotification(state, L"RuxMm5Adapter::TaskDelete", EventsPause::AfterFetch,
                           [&] { return DeleteTaskTopic(state, taskId); });
}

} // namespace rux::mm6adapter
