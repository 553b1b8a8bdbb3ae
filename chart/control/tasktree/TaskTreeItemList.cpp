#include "chart/control/tasktree/TaskTreeItemList.h"

#include "chart/control/tasktree/TaskTreeItem.h"

namespace rux::control {

TaskTreeItemList::TaskTreeItemList(TaskTreeItem* owner, ITaskTreeItemSink& sink) : owner_(owner), sink_(&sink) {}

TaskTreeItemList::~TaskTreeItemList() = default;

TaskTreeItem& TaskTreeItemList::AddItem(std::wstring name, int index)
{
    auto item = std::make_unique<TaskTreeItem>(std::move(name), owner_, *sink_);
    TaskTreeItem& added = *item;
    Insert(std::move(item), index);
    sink_->ItemAdded(added);
    return added;
}

void TaskTreeItemList::Insert(std::unique_ptr<TaskTreeItem> item, int index)
{
    item->SetParent(owner_);
    if (index < 0 || index >= Count())
        items_.push_back(std::move(item));
    else
        items_.insert(items_.begin() + index, std::move(item));
}

void TaskTreeItemList::RemoveAt(int index)
{
    if (index < 0 || index >= Count())
        return;
    sink_->ItemRemoving(*items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
    sink_->ItemRemoved();
}

void TaskTreeItemList::RemoveItem(TaskTreeItem& item)
{
    TaskTreeItemList& list = item.Parent() != nullptr ? item.Parent()->Children() : *this;
    list.RemoveAt(list.IndexOf(item));
}

std::unique_ptr<TaskTreeItem> TaskTreeItemList::Unlink(TaskTreeItem& item)
{
    const int index = IndexOf(item);
    if (index < 0)
        return nullptr;
    std::unique_ptr<TaskTreeItem> unlinked = std::move(items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
    return unlinked;
}

void TaskTreeItemList::DestroyAll()
{
    items_.clear();
}

int TaskTreeItemList::IndexOf(const TaskTreeItem& item) const noexcept
{
    for (std::size_t index = 0; index < items_.size(); ++index)
        if (items_[index].get() == &item)
            return static_cast<int>(index);
    return -1;
}

} // namespace rux::control
