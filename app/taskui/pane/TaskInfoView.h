#pragma once
// What the task panes' controller asks of the task information pane: show the
// selected tasks' values for the properties of a mask, or nothing at all, and
// deal with a text the user typed into a field but has not applied yet.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

namespace rux::pane {

class ITaskInfoView {
public:
    // Shows the selection's values for the properties of the mask; a failing read ends the update.
    virtual HRESULT ShowSelection(LONG mask) = 0;
    // No task: every control disabled.
    virtual void ShowNoTask() = 0;
    // Applies a typed text not applied yet to the tasks shown, as Enter does.
    virtual void ApplyTypedText() = 0;
    // Forgets a typed text not applied yet: the next showing writes over it.
    virtual void DropTypedText() = 0;

protected:
    ~ITaskInfoView() = default;
};

} // namespace rux::pane
