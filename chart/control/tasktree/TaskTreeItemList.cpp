#include "chart/control/tasktree/TaskTreeItemList.h"

#include "chart/control/tasktree/TaskTreeItem.h"

namespace rux::control {

TaskTreeItemList::TaskTreeItemList(TaskTreeItem* owner, ITaskTreeItemSink& sink) : owner_(owner), sink_(&sink) {}

TaskTreeItemList::~TaskTreeItemList()
{
    DestroyAll();
}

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
        index = Count();
    item->SetPlaceHint(index);
    items_.insert(items_.begin() + index, std::move(item));
}

void TaskTreeItemList::RemoveAt(int index)
{
    if (index < 0 || index >= Count())
        return;
    TaskTreeItem& item = *items_[static_cast<std::size_t>(index)];
    sink_->ItemRemoving(item);
    item.Children().DestroyAll();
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

// An item destroyed whole would free its children inside its own destructor,
// one call deeper per level. Instead the walk goes down to a last leaf and
// destroys it, then on from its parent: each item dies with an empty list.
void TaskTreeItemList::DestroyAll() noexcept
{
    TaskTreeItemList* list = this;
    while (list != this || !items_.empty()) {
        if (list->items_.empty()) {
            TaskTreeItem* parent = list->owner_->Parent();
            list = parent == owner_ ? this : &parent->Children();
            continue;
        }
        TaskTreeItemList& children = list->items_.back()->Children();
        if (children.items_.empty())
            list->items_.pop_back();
        else
            list = &children;
    }
}

// An item removed or added at the end leaves the others' hints right, so a
// list emptied from its end (an undone paste) finds each item at once; a
// wrong hint renumbers the whole list in one pass.
int TaskTreeItemList::IndexOf(const TaskTreeItem& item) const noexcept
{
    if (HintIsRight(item))
        return item.PlaceHint();
    for (std::size_t index = 0; index < items_.size(); ++index)
        items_[index]->SetPlaceHint(static_cast<int>(index));
    return HintIsRight(item) ? item.PlaceHint() : -1;
}

bool TaskTreeItemList::HintIsRight(const TaskTreeItem& item) const noexcept
{
    const int hint = item.PlaceHint();
    return hint >= 0 && hint < Count() && &At(hint) == &item;
}

} // namespace rux::control
