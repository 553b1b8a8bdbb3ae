#pragma once
// Undo unit of a task taken out of the tree. Do records the task's properties,
// attributes and place; Undo recreates the task under its old ID at its old
// place. Its subtasks, links and assignments are removed, and restored, by
// units of their own in the same transaction.

#include "chart/model/attachments/KeptAttachments.h"
#include "chart/model/tasks/task/RuxTaskProperties.h"
#include "chart/model/undo/RuxUndoUnit.h"

#include <utility>
#include <vector>

namespace rux::model {

class RuxTask;

class ucDeleteTask : public RuxUndoUnit {
public:
    explicit ucDeleteTask(LONG taskId);

    HRESULT Do() override;
    HRESULT Undo() override;

private:
    HRESULT Record(RuxTask& task);
    void Restore(RuxTask& task) const;

    LONG taskId_;
    LONG parentId_ = 0;
    LONG index_ = -1;
    RuxTaskProperties record_;
    LONG color_ = 0;
    std::vector<std::pair<CComBSTR, CComBSTR>> attributes_;
    // The attachments of the task while it is deleted.
    KeptAttachments kept_;
};

} // namespace rux::model
