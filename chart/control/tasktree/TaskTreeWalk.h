#pragma once
// Walks a list of tree items and everything below it in tree order (an item
// before its children) with a work list instead of the call stack: trees read
// from documents may nest deeper than the stack allows.

#include "chart/control/tasktree/TaskTreeItem.h"

#include <vector>

namespace rux::control {

// Calls visit(item, level) for each item, level 0 for the list's own items;
// visit answers whether to go on into the item's children. The lists must not
// change while the walk runs.
template <class Visit>
void WalkTreeItems(const TaskTreeItemList& list, Visit&& visit)
{
    struct Frame {
        const TaskTreeItemList* list;
        int next;
        int level;
    };
    std::vector<Frame> frames{{&list, 0, 0}};
    while (!frames.empty()) {
        Frame& frame = frames.back();
        if (frame.next >= frame.list->Count()) {
            frames.pop_back();
            continue;
        }
        TaskTreeItem& item = frame.list->At(frame.next++);
        const int level = frame.level;
        if (visit(item, level) && item.Children().Count() > 0)
            frames.push_back({&item.Children(), 0, level + 1});
    }
}

} // namespace rux::control
