#pragma once
// Tasks waiting for the end of the host's transaction, by identifier, each with the change bits gathered
// for it: a task changed many times is kept once, in the order first met, and adding one costs the same
// however many tasks wait.

#include "addins/taskscope/rows/TaskIdTable.h"

#include <utility>
#include <vector>

namespace rux::taskscope {

class PendingTasks {
public:
    // Adds the bits to the task's; true when the task was not waiting yet.
    bool Add(LONG id, LONG bits = 0)
    {
        bool added = false;
        bits_.Get(id, &added) |= bits;
        if (added)
            ids_.push_back(id);
        return added;
    }
    LONG BitsOf(LONG id) const
    {
        const LONG* bits = bits_.Find(id);
        return bits != nullptr ? *bits : 0;
    }
    const std::vector<LONG>& Ids() const { return ids_; }
    bool Empty() const { return ids_.empty(); }
    // The tasks with their bits, in the order first met; none waits afterwards.
    std::vector<std::pair<LONG, LONG>> Take()
    {
        std::vector<std::pair<LONG, LONG>> taken;
        TakeInto(taken);
        return taken;
    }
    // Take into the caller's vector, whose room is used again: a caller that takes many tasks at every
    // transaction's end touches no fresh memory for them.
    void TakeInto(std::vector<std::pair<LONG, LONG>>& taken)
    {
        taken.clear();
        taken.reserve(ids_.size());
        for (LONG id : ids_)
            taken.emplace_back(id, BitsOf(id));
        Clear();
    }
    // Empties only the slots in use, so that the next transaction finds the table's room already made.
    void Clear()
    {
        for (LONG id : ids_)
            bits_.Erase(id);
        ids_.clear();
    }

private:
    TaskIdTable<LONG> bits_;
    std::vector<LONG> ids_;
};

} // namespace rux::taskscope
