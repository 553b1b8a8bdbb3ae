#pragma once
// Undo unit of a task created in a list. The first Do creates the task and
// hands it to the caller; every redo recreates it under the ID it received
// then, at the same position, with its creation dates.

#include "chart/model/attachments/KeptAttachments.h"
#include "chart/model/undo/RuxUndoUnit.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

namespace rux::model {

class RuxTasks;

class ucAddTask : public RuxUndoUnit {
public:
    // parentId 0 is the root list; taskId -1 asks for a new ID; result receives the task on the first Do.
    ucAddTask(LONG taskId, LONG parentId, LONG index, BSTR name, ITask** result);

    HRESULT Do() override;
    HRESULT Undo() override;

private:
    HRESULT CreateFirst(RuxTasks& list);
    HRESULT Recreate(RuxTasks& list, CComPtr<ITask>& created);

    LONG taskId_;
    LONG parentId_;
    LONG index_;
    CComBSTR name_;
    ITask** result_;
    bool firstRun_ = true;
    DATE start_ = 0;
    DATE end_ = 0;
    double duration_ = 0;
    LONG durationUnit_ = duDay;
    // The attachments of the task while it is undone.
    KeptAttachments kept_;
};

} // namespace rux::model
