#pragma once
// The tree's tasks by ID, each held with a counted reference. IDs that stay
// close to the number of tasks (as new IDs and loaded documents give them)
// live in a table indexed by ID; far larger ones in an ordered map above it.
// Lookups, entries and removals of table IDs allocate nothing.

#include "platform/base/WinTypes.h"
#include "platform/com/activation/ComPtr.h"

#include <cstddef>
#include <map>
#include <vector>

namespace rux::model {

class RuxTask;

class TaskIdMap {
public:
    TaskIdMap();
    ~TaskIdMap();
    TaskIdMap(const TaskIdMap&) = delete;
    TaskIdMap& operator=(const TaskIdMap&) = delete;

    // The task of that ID, not counted, or null.
    RuxTask* Find(LONG id) const noexcept
    {
        if (id > 0 && static_cast<std::size_t>(id) < table_.size())
            return table_[static_cast<std::size_t>(id)].p;
        if (above_.empty() || id < above_.begin()->first)
            return nullptr;
        auto found = above_.find(id);
        return found != above_.end() ? found->second.p : nullptr;
    }
    // Enters task under id; false, with nothing entered, when the ID is in use or not positive.
    bool Insert(LONG id, RuxTask* task);
    // Removes the entry of id when it holds task; false when it does not.
    bool Erase(LONG id, const RuxTask* task) noexcept;
    // Releases every entry.
    void Clear() noexcept;

    std::size_t Size() const noexcept { return count_; }
    // The largest ID in use; 0 when empty.
    LONG Largest() const noexcept { return above_.empty() ? tableLargest_ : above_.rbegin()->first; }
    // The smallest positive ID not in use; 0 when every one is taken.
    LONG LowestFree() const noexcept;

    // Calls visit for every task in ascending ID order.
    template <class Visit>
    void ForEachAscending(Visit&& visit) const
    {
        for (std::size_t id = 1; id <= static_cast<std::size_t>(tableLargest_); ++id)
            if (RuxTask* task = table_[id].p)
                visit(task);
        for (const auto& [id, task] : above_)
            visit(task.p);
    }

private:
    bool FitsTable(LONG id) const noexcept;
    void GrowTable(std::size_t size);

    // Index = ID; slot 0 is never used. Every ID of above_ is at least its size.
    std::vector<CComPtr<RuxTask>> table_;
    std::map<LONG, CComPtr<RuxTask>> above_;
    LONG tableLargest_ = 0;
    std::size_t count_ = 0;
};

} // namespace rux::model
