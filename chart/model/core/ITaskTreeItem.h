#pragma once
// The row of a task in the chart control's task tree window, as the task sees
// it. The control sets and clears a task's item; the task does not own it.

namespace rux::model {

class ITaskTreeItem {
public:
    // Whether the row's subtasks are hidden.
    virtual bool IsCollapsed() const = 0;
    // Hides (true) or shows (false) the row's subtasks.
    virtual void SetCollapsed(bool collapsed) = 0;
    // Whether the row is selected.
    virtual bool IsSelected() const = 0;

protected:
    ~ITaskTreeItem() = default;
};

} // namespace rux::model
