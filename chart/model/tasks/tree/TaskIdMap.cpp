#include "chart/model/tasks/tree/TaskIdMap.h"

#include "chart/model/tasks/task/RuxTask.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace rux::model {

TaskIdMap::TaskIdMap() = default;

TaskIdMap::~TaskIdMap() = default;

// An ID joins the table while the table stays within about twice the number of tasks.
bool TaskIdMap::FitsTable(LONG id) const noexcept
{
    return static_cast<std::size_t>(id) < 2 * count_ + 1024;
}

void TaskIdMap::GrowTable(std::size_t size)
{
    table_.resize(size);
    // IDs of the map that the table now covers move into it, so each ID has one place.
    while (!above_.empty() && static_cast<std::size_t>(above_.begin()->first) < table_.size()) {
        auto lowest = above_.begin();
        tableLargest_ = std::max(tableLargest_, lowest->first);
        table_[static_cast<std::size_t>(lowest->first)] = std::move(lowest->second);
        above_.erase(lowest);
    }
}

bool TaskIdMap::Insert(LONG id, RuxTask* task)
{
    if (id < 1 || Find(id) != nullptr)
        return false;
    const auto slot = static_cast<std::size_t>(id);
    if (slot >= table_.size() && FitsTable(id))
        GrowTable(slot + 1);
    if (slot < table_.size()) {
        table_[slot] = task;
        tableLargest_ = std::max(tableLargest_, id);
    } else {
        above_.emplace(id, task);
    }
    ++count_;
    return true;
}

bool TaskIdMap::Erase(LONG id, const RuxTask* task) noexcept
{
    CComPtr<RuxTask> removed;
    if (id > 0 && static_cast<std::size_t>(id) < table_.size()) {
        CComPtr<RuxTask>& slot = table_[static_cast<std::size_t>(id)];
        if (slot.p == nullptr || slot.p != task)
            return false;
        removed.Attach(slot.Detach());
        while (tableLargest_ > 0 && table_[static_cast<std::size_t>(tableLargest_)].p == nullptr)
            --tableLargest_;
    } else {
        auto found = above_.find(id);
        if (found == above_.end() || found->second.p != task)
            return false;
        removed = std::move(found->second);
        above_.erase(found);
    }
    --count_;
    // The task may die with this last reference, once the map is consistent again.
    return true;
}

void TaskIdMap::Clear() noexcept
{
    std::vector<CComPtr<RuxTask>> table;
    table.swap(table_);
    std::map<LONG, CComPtr<RuxTask>> above;
    above.swap(above_);
    tableLargest_ = 0;
    count_ = 0;
    // Released here, with the map already empty; the table keeps its room for the next project.
    for (CComPtr<RuxTask>& task : table)
        task.Release();
    table.clear();
    table_.swap(table);
}

LONG TaskIdMap::LowestFree() const noexcept
{
    for (std::size_t id = 1; id < table_.size(); ++id)
        if (table_[id].p == nullptr)
            return static_cast<LONG>(id);
    LONG candidate = static_cast<LONG>(std::max<std::size_t>(table_.size(), 1));
    for (const auto& entry : above_) {
        if (entry.first != candidate)
            break;
        if (candidate == std::numeric_limits<LONG>::max())
            return 0;
        ++candidate;
    }
    return candidate;
}

} // namespace rux::model
