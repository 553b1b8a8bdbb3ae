#pragma once
// What a tree item tells the tree window it belongs to. Not reference counted:
// the window owns its items.

#include "platform/base/WinHandles.h"

namespace rux::control {

class TaskTreeItem;

class ITaskTreeItemSink {
public:
    // The item was created and linked into its list.
    virtual void ItemAdded(TaskTreeItem& item) = 0;
    // The item is about to be destroyed.
    virtual void ItemRemoving(TaskTreeItem& item) = 0;
    // An item was destroyed and unlinked.
    virtual void ItemRemoved() = 0;
    // The rows must be laid out again.
    virtual void Relayout() = 0;
    // The item's text, height or visibility changed.
    virtual void ItemChanged(TaskTreeItem& item) = 0;
    // The content y shown at the top of the client area.
    virtual int GetScrollOffset() const = 0;
    // The tree window, or null before it exists.
    virtual HWND GetWindow() const = 0;
    // The item was collapsed or expanded.
    virtual void CollapseChanged(TaskTreeItem& item) = 0;

protected:
    ~ITaskTreeItemSink() = default;
};

} // namespace rux::control
