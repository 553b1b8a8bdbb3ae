#pragma once
// What the task tree window reports to the chart control. Not reference counted.

#include "platform/base/WinTypes.h"

namespace rux::control {

class TaskTreeItem;

class ITaskTreeOwner {
public:
    // A cell was activated by double click; item null for the empty area.
    virtual void ColumnActivated(TaskTreeItem* item, int column) = 0;
    // The selection or the focus row changed.
    virtual void SelectionChanged() = 0;
    // A key went down in the tree; the owner may report it handled.
    virtual void KeyDown(UINT key, bool& handled) = 0;
    // Context menu requested over the rows, at a screen position.
    virtual void ContextMenu(int screenX, int screenY) = 0;
    // Context menu requested over the header, at a screen position.
    virtual void HeaderContextMenu(int screenX, int screenY) = 0;
    // The rows scrolled vertically.
    virtual void Scrolled() = 0;
    // The item's name was edited in place; write it to the task.
    virtual void NameEdited(TaskTreeItem& item) = 0;
    // The item's task is to be edited in its dialog (ink names are not edited in place).
    virtual void EditTask(TaskTreeItem& item) = 0;
    // The item was collapsed or expanded.
    virtual void CollapseChanged(TaskTreeItem& item) = 0;

protected:
    ~ITaskTreeOwner() = default;
};

// The clipboard keys of the tree. Not reference counted.
class ITaskTreeClipboard {
public:
    virtual void Copy() = 0;
    virtual void Cut() = 0;
    virtual void Paste() = 0;

protected:
    ~ITaskTreeClipboard() = default;
};

} // namespace rux::control
