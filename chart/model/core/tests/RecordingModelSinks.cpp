/*
 * Stands in for the chart control and turns each call the model makes into a line of text, so that
 * tests can check which calls came and in what order. A line holds the call's name and the IDs or
 * values read during the call, because the objects may change or go afterwards. Lines picks
 * entries from the log by their beginning. Where a test has set a hook, it runs after the call's
 * own line is added, so whatever the hook triggers is logged behind it.
 */
#include "chart/model/core/tests/RecordingModelSinks.h"

#include "platform/base/TextEncoding.h"
#include "platform/com/activation/ComPtr.h"

namespace rux::model {

namespace {

// Unquoted, unlike DumpText, to keep expected lines short; null still shows as (null).
std::string Text(BSTR text)
{
    if (text == nullptr)
        return "(null)";
    return rux::Utf8FromWide(std::wstring_view(text, SysStringLen(text))).value_or("?");
}

// A null resource and one whose ID cannot be read both give none, so a bad argument appears in the
// log instead of stopping the test.
std::string ResourceIdText(IResource* resource)
{
    LONG id = 0;
    if (resource == nullptr || FAILED(resource->get_ID(&id)))
        return "none";
    return std::to_string(id);
}

// An assignment is named by its resource's ID alone; the same resource on two tasks gives the same
// text.
std::string AssignmentText(ITaskResource* assignment)
{
    CComPtr<IResource> resource;
    if (assignment == nullptr || FAILED(assignment->get_Resource(&resource)))
        return "none";
    return ResourceIdText(resource);
}

} // namespace

// Outside the unnamed namespace, so that it can be called from other source files too.
std::string TaskIdText(ITask* task)
{
    LONG id = 0;
    if (task == nullptr || FAILED(task->get_ID(&id)))
        return "none";
    return std::to_string(id);
}

std::vector<std::string> RecordingModelSinks::Lines(const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const std::string& line : log)
        if (line.compare(0, prefix.size(), prefix) == 0)
            found.push_back(line);
    return found;
}

std::string RecordingModelSinks::Describe(RuxTaskDependency* dependency) const
{
    // Without a describeDependency function every link is logged as the plain word link.
    return describeDependency ? describeDependency(dependency) : std::string("link");
}

void RecordingModelSinks::OnTaskAdded(ITask* task)
{
    Add("OnTaskAdded " + TaskIdText(task));
}
void RecordingModelSinks::OnTaskDeleted(ITask* task)
{
    Add("OnTaskDeleted " + TaskIdText(task));
}
void RecordingModelSinks::OnTaskNoop(ITask* task)
{
    Add("OnTaskNoop " + TaskIdText(task));
}
void RecordingModelSinks::ClearTree()
{
    Add("ClearTree");
}
void RecordingModelSinks::OnTaskMoved(ITask* task)
{
    Add("OnTaskMoved " + TaskIdText(task));
}
void RecordingModelSinks::OnTaskChanged(ITask* task, LONG mask, bool fire)
{
    // The mask is written in decimal: bits 1 and 4 together show as mask=5.
    Add("OnTaskChanged " + TaskIdText(task) + " mask=" + std::to_string(mask) + " fire=" + (fire ? "1" : "0"));
    if (onTaskChanged)
        onTaskChanged(task, mask);
}
void RecordingModelSinks::Redraw()
{
    Add("Redraw");
}

void RecordingModelSinks::OnResourceAdd(IResource* resource)
{
    Add("OnResourceAdd " + ResourceIdText(resource));
}
void RecordingModelSinks::OnResourceDelete(IResource* resource)
{
    Add("OnResourceDelete " + ResourceIdText(resource));
}
void RecordingModelSinks::OnResourcesCleared()
{
    Add("OnResourcesCleared");
}
void RecordingModelSinks::OnResourceModify(IResource* resource, LONG mask)
{
    Add("OnResourceModify " + ResourceIdText(resource) + " mask=" + std::to_string(mask));
}

void RecordingModelSinks::OnTaskResourceAdded(ITaskResource* assignment)
{
    Add("OnTaskResourceAdded " + AssignmentText(assignment));
}
void RecordingModelSinks::OnTaskResourceDeleted(ITaskResource* assignment, bool fire)
{
    // The fire flag is logged only; no event is raised here.
    Add("OnTaskResourceDeleted " + AssignmentText(assignment) + " fire=" + (fire ? "1" : "0"));
}
void RecordingModelSinks::OnTaskResourceChanged(ITaskResource* assignment)
{
    Add("OnTaskResourceChanged " + AssignmentText(assignment));
}

void RecordingModelSinks::OnDependencyAdded(RuxTaskDependency* dependency)
{
    Add("OnDependencyAdded " + Describe(dependency));
}
void RecordingModelSinks::OnDependencyDeleted(RuxTaskDependency* dependency)
{
    // The link's tasks are still set during this call, so a describeDependency function can read
    // both.
    Add("OnDependencyDeleted " + Describe(dependency));
}
void RecordingModelSinks::OnDependencyTaskChanged(ITask* task, ITask* other)
{
    Add("OnDependencyTaskChanged " + TaskIdText(task) + " " + TaskIdText(other));
}
void RecordingModelSinks::OnDependencyChanged(RuxTaskDependency* dependency)
{
    Add("OnDependencyChanged " + Describe(dependency));
}

// Like the other attachment calls, touches no file: it logs the arguments and returns
// attachmentResult, which lets a test play a failure.
HRESULT RecordingModelSinks::AddAttachment(LONG taskId, LONG index, BSTR sourcePath, BSTR name)
{
    Add("AddAttachment " + std::to_string(taskId) + " " + std::to_string(index) + " " + Text(sourcePath) + " " +
        Text(name));
    return attachmentResult;
}
HRESULT RecordingModelSinks::OpenAttachment(LONG taskId, LONG index)
{
    Add("OpenAttachment " + std::to_string(taskId) + " " + std::to_string(index));
    return attachmentResult;
}
HRESULT RecordingModelSinks::RenameAttachment(LONG taskId, LONG index, BSTR newName)
{
    Add("RenameAttachment " + std::to_string(taskId) + " " + std::to_string(index) + " " + Text(newName));
    return attachmentResult;
}
HRESULT RecordingModelSinks::AttachmentSaveAs(LONG taskId, LONG index, BSTR targetPath)
{
    Add("AttachmentSaveAs " + std::to_string(taskId) + " " + std::to_string(index) + " " + Text(targetPath));
    // A hook's own result takes the place of attachmentResult, so a test can answer differently
    // for each task, index or path.
    return onAttachmentSaveAs ? onAttachmentSaveAs(taskId, index, targetPath) : attachmentResult;
}
HRESULT RecordingModelSinks::DeleteAttachment(LONG taskId, LONG index)
{
    Add("DeleteAttachment " + std::to_string(taskId) + " " + std::to_string(index));
    return attachmentResult;
}

HRESULT RecordingModelSinks::FireBeginningTransaction(BSTR captionKey)
{
    // The caption key is logged as received, and a transaction without one shows as (null).
    Add("BeginningTransaction " + Text(captionKey));
    return S_OK;
}
HRESULT RecordingModelSinks::FireEndingTransaction()
{
    Add("EndingTransaction");
    // Runs while the call is still in progress, so a test can look at the model or call into it at
    // that moment; the result is S_OK either way.
    if (onEndingTransaction)
        onEndingTransaction();
    return S_OK;
}

} // namespace rux::model
