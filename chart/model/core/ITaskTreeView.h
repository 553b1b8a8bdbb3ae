#pragma once
// What the task tree passes on to the chart control: the tasks its tree
// window shows and selects. Not reference counted; the control outlives its tree.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

namespace rux::model {

class ITaskTreeView {
public:
    // The tasks of the expanded rows, in display order.
    virtual HRESULT EnumVisibleTasks(IEnumTasks** tasks) = 0;
    // The selected tasks, optionally without those below another selected one or with their subtasks.
    virtual HRESULT EnumSelectedTasks(VARIANT_BOOL skipChild, VARIANT_BOOL withSubtasks, IEnumTasks** tasks) = 0;
    // The task of the focused row, or S_FALSE and null.
    virtual HRESULT SelectedTask(ITask** task) = 0;

protected:
    ~ITaskTreeView() = default;
};

} // namespace rux::model
