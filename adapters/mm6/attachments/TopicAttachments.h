#pragma once
// A task's attachments kept in step with its topic's: the Gantt side numbers a
// task's attachments from 0, the topic's from 1. The working copy of a Gantt
// attachment is the file named by its ID in the adapter's working folder.

#include "adapters/mm6/AdapterState.h"

#include <filesystem>
#include <string>

namespace rux::mm6adapter {

HRESULT OnAddAttachment(AdapterState& state, LONG taskId, LONG index, BSTR sourcePath, BSTR name);
HRESULT OpenAttachment(AdapterState& state, LONG taskId, LONG index);
HRESULT RenameAttachment(AdapterState& state, LONG taskId, LONG index, BSTR newName);
HRESULT AttachmentSaveAs(AdapterState& state, LONG taskId, LONG index, BSTR path);
HRESULT DeleteAttachment(AdapterState& state, LONG taskId, LONG index);

// Copies every attachment of the topic into the task, its file saved as the
// new attachment's working copy. The first failure ends the copy and is
// returned; the attachments copied before it stay.
HRESULT CopyMmAttachmentsToTask(AdapterState& state, ITask* task, IMindMapTopic* topic);

} // namespace rux::mm6adapter
