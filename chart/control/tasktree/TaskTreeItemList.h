#pragma once
// The children of a tree item, or the tree's top-level items: owns them.

#include <memory>
#include <string>
#include <vector>

namespace rux::control {

class TaskTreeItem;
class ITaskTreeItemSink;

class TaskTreeItemList {
public:
    TaskTreeItemList(TaskTreeItem* owner, ITaskTreeItemSink& sink);
    ~TaskTreeItemList();
    TaskTreeItemList(const TaskTreeItemList&) = delete;
    TaskTreeItemList& operator=(const TaskTreeItemList&) = delete;

    // Creates an item at the index (-1 or beyond the end: appended) and reports it to the sink.
    TaskTreeItem& AddItem(std::wstring name, int index = -1);
    // Removes and destroys the item at the index with its subtree; an index out of range does nothing.
    void RemoveAt(int index);
    // Removes the item from its parent's list.
    void RemoveItem(TaskTreeItem& item);
    // Unlinks without destroying: the caller takes the item.
    std::unique_ptr<TaskTreeItem> Unlink(TaskTreeItem& item);
    // Links an item in at the index (at or beyond the end: appended).
    void Insert(std::unique_ptr<TaskTreeItem> item, int index);
    // Destroys every item without telling the sink, however deep the items nest.
    void DestroyAll() noexcept;

    int Count() const noexcept { return static_cast<int>(items_.size()); }
    TaskTreeItem& At(int index) const { return *items_[static_cast<std::size_t>(index)]; }
    int IndexOf(const TaskTreeItem& item) const noexcept;
    TaskTreeItem* Owner() const noexcept { return owner_; }
    ITaskTreeItemSink& Sink() const noexcept { return *sink_; }

private:
    bool HintIsRight(const TaskTreeItem& item) const noexcept;

    TaskTreeItem* owner_;
    ITaskTreeItemSink* sink_;
    std::vector<std::unique_ptr<TaskTreeItem>> items_;
};

} // namespace rux::control
