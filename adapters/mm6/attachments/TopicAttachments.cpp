/*
 * Carries attachment edits from the Gantt side to the topic in the map, and copies a topic's
 * attachments into a task. Each operation finds its attachment by task ID and index, through the
 * topic, the Gantt task or both, and passes the first failed HRESULT on. The working copy on disk
 * links the two sides: it is named by the Gantt attachment's ID, so that ID has to be known before
 * a file can be saved, copied or deleted. The write depths in the shared state keep a change made
 * by the adapter itself from being sent back to the side it came from.
 */
#include "adapters/mm6/attachments/TopicAttachments.h"

#include "adapters/mm6/Mm6AdapterStrings.h"
#include "adapters/mm6/attachments/WorkingFolder.h"
#include "adapters/mm6/connection/MindMapConnection.h"
#include "adapters/mm6/connection/WriteGuards.h"
#include "adapters/mm6/lookup/TopicLookup.h"

#include "common/files/AttachmentFiles.h"
#include "common/files/InstanceFolder.h"
#include "common/files/WidePath.h"
#include "common/settings/LogScope.h"
#include "platform/files/NewFile.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/shell/ShellExecute.h"
#include "platform/win/windows/WindowStyles.h"

#include <system_error>

using rux::common::DateToFileTime;
using rux::common::LogScope;
using rux::common::PathFromWide;
using rux::common::WideFromPath;
using rux::files::MakeWritableAndDelete;

namespace fs = std::filesystem;

namespace rux::mm6adapter {

namespace {

// The length comes from the BSTR itself, so embedded null characters are kept. A null BSTR counts
// as an empty string.
std::wstring Text(BSTR text)
{
    return text == nullptr ? std::wstring() : std::wstring(text, SysStringLen(text));
}

// The error code overload keeps exists from throwing, and a path that cannot be examined counts as
// missing. The empty path is tested first because WorkingFile returns it for an ID it refuses.
bool FileExists(const fs::path& file)
{
    std::error_code error;
    return !file.empty() && fs::exists(file, error);
}

// The topic's attachment with the Gantt side's index (the topic numbers from 1).
HRESULT TopicAttachment(const AdapterState& state, LONG taskId, LONG index, CComPtr<IMindMapAttachments>& list,
                        CComPtr<IMindMapAttachment>& attachment)
{
    // With index 0 the topic is asked for item 1, with index 4 for item 5. With -1 only the list
    // is filled and the attachment stays null, which is what adding and removing need.
    CComPtr<IMindMapTopic> topic;
    HRESULT hr = GetMmTopicByGdTaskID(state, taskId, topic);
    if (SUCCEEDED(hr))
        hr = topic->get_Attachments(&list);
    if (SUCCEEDED(hr) && index >= 0) // a negative index asks for the list only
        hr = list->get_Item(index + 1, &attachment);
    return hr;
}

// The Gantt task's attachment at the index and its ID.
HRESULT GanttAttachment(const AdapterState& state, LONG taskId, LONG index, CComPtr<IAttachment>& attachment,
                        std::wstring& id)
{
    // Walks from the document through the task tree and the task to its attachments. The id is
    // written only when every step succeeded, so after a failure it still holds what the caller
    // put in.
    if (!state.documentData)
        return E_FAIL;
    CComPtr<ITaskTree> tree;
    CComPtr<ITask> task;
    CComPtr<IAttachments> attachments;
    CComBSTR idText;
    HRESULT hr = state.documentData->get_TaskTree(&tree);
    if (SUCCEEDED(hr))
        hr = tree->GetTask(taskId, &task);
    // The lookup may succeed and yield no task; that is turned into a failure here, before the
    // null pointer is used.
    if (SUCCEEDED(hr) && !task)
        hr = E_INVALIDARG;
    if (SUCCEEDED(hr))
        hr = task->get_Attachments(&attachments);
    if (SUCCEEDED(hr))
        hr = attachments->Item(index, &attachment);
    if (SUCCEEDED(hr))
        hr = attachment->get_ID(&idText);
    if (SUCCEEDED(hr))
        id = Text(idText);
    return hr;
}

// Times and size of the map's attachment onto the Gantt attachment.
HRESULT CopyFileFacts(IMindMapAttachment* from, IAttachment* to)
{
    DATE modified = 0;
    DATE created = 0;
    double size = 0;
    HRESULT hr = from->get_DateModified(&modified);
    if (SUCCEEDED(hr))
        hr = to->put_TimeModified(DateToFileTime(modified));
    if (SUCCEEDED(hr))
        hr = from->get_DateCreated(&created);
    if (SUCCEEDED(hr))
        hr = to->put_TimeCreated(DateToFileTime(created));
    if (SUCCEEDED(hr))
        hr = from->get_Size(&size);
    // The map gives the size as a double and the Gantt side takes a 32-bit LONG. A size of 1536.0
    // becomes 1536, while 3000000000.0 is above 2147483647 and becomes 0, as does a negative one,
    // because converting an out-of-range double is undefined.
    if (SUCCEEDED(hr))
        hr = to->put_FileSize(size >= 0 && size <= 2147483647.0 ? LONG(size) : 0);
    return hr;
}

// Saves the map's attachment as the working copy of the Gantt attachment.
HRESULT SaveWorkingCopy(AdapterState& state, IMindMapAttachment* from, const std::wstring& id)
{
    // An empty path means the ID is no plain file name; nothing is saved then.
    const fs::path file = WorkingFile(state, id);
    if (file.empty())
        return E_INVALIDARG;
    return from->SaveFileAs(CComBSTR(WideFromPath(file).c_str()));
}

// Adds the file to the topic first, then copies the times and size the map reports back onto the
// Gantt attachment, which must already exist at the index. The map is marked modified only when
// every step has succeeded.
HRESULT AddToTopic(AdapterState& state, LONG taskId, LONG index, BSTR sourcePath, BSTR name)
{
    if (HRESULT hr = FetchActiveMap(state); FAILED(hr))
        return hr;
    // The added and renamed attachment would otherwise be reported by the map program as a change
    // of the topic. The pause lasts until the function returns, on the failure paths too.
    MmEventsPause pause(state);
    CComPtr<IMindMapAttachments> list;
    CComPtr<IMindMapAttachment> added;
    CComPtr<IAttachment> attachment;
    std::wstring id;
    // The index -1 asks for the list alone; the attachment pointer stays empty for Add to fill.
    HRESULT hr = TopicAttachment(state, taskId, -1, list, added);
    if (SUCCEEDED(hr))
        hr = list->Add(sourcePath, &added);
    if (SUCCEEDED(hr) && !added)
        hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = added->put_Name(name);
    if (SUCCEEDED(hr))
        hr = GanttAttachment(state, taskId, index, attachment, id);
    if (SUCCEEDED(hr))
        hr = CopyFileFacts(added, attachment);
    // A working copy that is already there is kept; only a missing one is saved from the map's
    // attachment.
    if (SUCCEEDED(hr) && !FileExists(WorkingFile(state, id)))
        hr = SaveWorkingCopy(state, added, id);
    if (FAILED(hr))
        return hr;
    state.PutModified(true);
    return S_OK;
}

// Opens a copy of the file under its own name through the desktop: a file that
// would run when opened does so only after the user agreed.
HRESULT LaunchCopy(AdapterState& state, IMindMapAttachment* attachment)
{
    CComBSTR name;
    HRESULT hr = attachment->get_Name(&name);
    if (FAILED(hr))
        return hr;
    // The user gets a separate copy under the attachment's display name, since the working copy is
    // named by its ID. Changes made in the opened program therefore do not reach the working copy
    // or the map.
    const fs::path copy = state.attachmentsFolder.FreePathFor(Text(name));
    hr = attachment->SaveFileAs(CComBSTR(WideFromPath(copy).c_str()));
    if (FAILED(hr))
        return hr;
    // The string has to outlive the ShellExecuteExW call, because lpFile only points into it.
    const std::wstring path = WideFromPath(copy);
    SHELLEXECUTEINFOW info;
    info.lpVerb = L"open";
    info.lpFile = path.c_str();
    info.nShow = SW_SHOW;
    return ShellExecuteExW(&info) ? S_OK : E_FAIL;
}

} // namespace

HRESULT OnAddAttachment(AdapterState& state, LONG taskId, LONG index, BSTR sourcePath, BSTR name)
{
    // A depth above 0 means the adapter itself is adding the attachment to the Gantt task, as
    // CopyMmAttachmentsToTask does. The topic already has it, and adding it again would duplicate
    // it; S_FALSE reports that nothing was done.
    if (state.ganttWriteDepth > 0)
        return S_FALSE;
    LogScope scope(L"RuxMm5Adapter::OnAddAttachment");
    MapWriteScope writing(state);
    return AddToTopic(state, taskId, index, sourcePath, name);
}

HRESULT OpenAttachment(AdapterState& state, LONG taskId, LONG index)
{
    // Works from the map's attachment, not from the working copy, so it does not depend on that
    // file being there.
    CComPtr<IMindMapAttachments> list;
    CComPtr<IMindMapAttachment> attachment;
    HRESULT hr = TopicAttachment(state, taskId, index, list, attachment);
    if (FAILED(hr))
        return hr;
    return LaunchCopy(state, attachment);
}

HRESULT RenameAttachment(AdapterState& state, LONG taskId, LONG index, BSTR newName)
{
    // A rename that comes from the adapter's own writing to the Gantt side is not sent back to the
    // map.
    if (state.ganttWriteDepth > 0)
        return S_FALSE;
    CComPtr<IMindMapAttachments> list;
    CComPtr<IMindMapAttachment> attachment;
    HRESULT hr = TopicAttachment(state, taskId, index, list, attachment);
    if (FAILED(hr))
        return hr;
    return attachment->put_Name(newName);
}

HRESULT AttachmentSaveAs(AdapterState& state, LONG taskId, LONG index, BSTR path)
{
    CComPtr<IAttachment> attachment;
    std::wstring id;
    // Only the Gantt attachment and its working copy are used here; the map is not asked, so a
    // missing working copy is an error and is not fetched anew.
    if (HRESULT hr = GanttAttachment(state, taskId, index, attachment, id); FAILED(hr))
        return hr;
    const fs::path target = PathFromWide(Text(path));
    const fs::path file = WorkingFile(state, id);
    // A copy that did not happen is a failure the caller hears of, with its cause.
    if (!FileExists(file))
        return ReportError(sAttachmentMissing, E_FAIL);
    std::error_code error;
    // An existing target file is replaced. An empty target is refused before the copy is tried,
    // and the error code overload turns a failed copy into the reported error in place of an
    // exception.
    if (target.empty() || !fs::copy_file(file, target, fs::copy_options::overwrite_existing, error))
        return ReportError(sAttachmentNotCopied, E_FAIL);
    return S_OK;
}

HRESULT DeleteAttachment(AdapterState& state, LONG taskId, LONG index)
{
    CComPtr<IAttachment> attachment;
    std::wstring id;
    // The ID names the file to delete, so the Gantt attachment must still be at the index when
    // this is called.
    if (HRESULT hr = GanttAttachment(state, taskId, index, attachment, id); FAILED(hr))
        return hr;
    const fs::path file = WorkingFile(state, id);
    // The file goes before the depth is tested, so a deletion made by the adapter itself also
    // clears its working copy; only the removal from the topic is skipped then.
    if (FileExists(file))
        MakeWritableAndDelete(file);
    if (state.ganttWriteDepth > 0)
        return S_FALSE;
    MapWriteScope writing(state);
    CComPtr<IMindMapAttachments> list;
    CComPtr<IMindMapAttachment> none;
    HRESULT hr = TopicAttachment(state, taskId, -1, list, none);
    if (FAILED(hr))
        return hr;
    // Gantt index 2 is the topic's attachment 3. This holds only while both lists have the same
    // order.
    return list->Remove(index + 1);
}

HRESULT CopyMmAttachmentsToTask(AdapterState& state, ITask* task, IMindMapTopic* topic)
{
    if (task == nullptr || topic == nullptr)
        return E_FAIL;
    CComPtr<IMindMapAttachments> list;
    CComPtr<IAttachments> attachments;
    LONG count = 0;
    HRESULT hr = topic->get_Attachments(&list);
    if (SUCCEEDED(hr))
        hr = list->get_Count(&count);
    if (SUCCEEDED(hr))
        hr = task->get_Attachments(&attachments);
    // The new Gantt attachments come back as notifications: the adapter is writing the Gantt side.
    GanttWriteScope writing(state);
    // Counts in the topic's numbering, from 1 up to and including count. The first failure ends
    // the loop through its condition, and a topic without attachments gives S_OK with nothing
    // copied.
    for (LONG i = 1; SUCCEEDED(hr) && i <= count; ++i) {
        CComPtr<IMindMapAttachment> from;
        CComPtr<IAttachment> to;
        CComBSTR name;
        CComBSTR id;
        hr = list->get_Item(i, &from);
        if (SUCCEEDED(hr))
            hr = from->get_Name(&name);
        if (SUCCEEDED(hr))
            hr = attachments->Add(CComBSTR(L""), name, &to);
        if (SUCCEEDED(hr))
            hr = CopyFileFacts(from, to);
        if (SUCCEEDED(hr))
            hr = to->get_ID(&id);
        // The save comes last because the ID that names the file exists only once the Gantt
        // attachment has been added.
        if (SUCCEEDED(hr))
            hr = SaveWorkingCopy(state, from, Text(id));
    }
    return hr;
}

} // namespace rux::mm6adapter
