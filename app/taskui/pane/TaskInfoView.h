#pragma once
// What the task panes' controller asks of the task information pane: show the
// selected tasks' values for the properties of a mask, or nothing at all.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

namespace rux::pane {

class ITaskInfoView {
public:
    // Shows the selection's values for the properties of the mask; a failing read ends the update.
    virtual HRESULT ShowSelection(LONG mask) = 0;
    // No task: every control disabled.
    virtual void ShowNoTask() = 0;

protected:
    ~ITaskInfoView() = default;
};

} // namespace rux::pane
