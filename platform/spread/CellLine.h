#pragma once
// The cells of one row (by column) or of one header column (by row), stored
// sparsely: only the cells made, sorted by their index. A line filled without
// gaps is found by direct index; others by binary search.

#include "Cell.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace rux::spread {

class CellLine {
public:
    bool Empty() const { return indexes_.empty(); }
    // The highest index that holds a cell; -1 when none.
    std::int32_t Last() const { return indexes_.empty() ? -1 : indexes_.back(); }

    const Cell* Find(std::int32_t index) const
    {
        std::size_t at = Position(index);
        return at < indexes_.size() && indexes_[at] == index ? &cells_[at] : nullptr;
    }
    Cell* Find(std::int32_t index) { return const_cast<Cell*>(static_cast<const CellLine*>(this)->Find(index)); }

    // The cell, made when missing.
    Cell& At(std::int32_t index)
    {
        if (indexes_.empty() || index > indexes_.back()) {
            indexes_.push_back(index);
            cells_.emplace_back();
            return cells_.back();
        }
        std::size_t at = Position(index);
        if (indexes_[at] != index) {
            indexes_.insert(indexes_.begin() + static_cast<std::ptrdiff_t>(at), index);
            cells_.emplace(cells_.begin() + static_cast<std::ptrdiff_t>(at));
        }
        return cells_[at];
    }

    // Calls visit(index, cell) for the cells from `first` to `last`, in order.
    template <class Visit>
    void ForEachIn(std::int32_t first, std::int32_t last, Visit&& visit) const
    {
        for (std::size_t at = Position(first); at < indexes_.size() && indexes_[at] <= last; ++at)
            visit(indexes_[at], cells_[at]);
    }
    template <class Visit>
    void ForEachIn(std::int32_t first, std::int32_t last, Visit&& visit)
    {
        for (std::size_t at = Position(first); at < indexes_.size() && indexes_[at] <= last; ++at)
            visit(indexes_[at], cells_[at]);
    }

    // Moves the cells from `from` on by count; those that pass `limit` are dropped.
    void Insert(std::int32_t from, std::int32_t count, std::int32_t limit)
    {
        for (std::size_t at = Position(from); at < indexes_.size(); ++at)
            indexes_[at] += count;
        DropBeyond(limit);
    }

    // Drops the cells from `from` to from + count - 1 and moves the later ones back.
    void Erase(std::int32_t from, std::int32_t count)
    {
        auto begin = static_cast<std::ptrdiff_t>(Position(from));
        auto end = static_cast<std::ptrdiff_t>(Position(static_cast<std::int32_t>(std::min<std::int64_t>(
            static_cast<std::int64_t>(from) + count, INT32_MAX))));
        indexes_.erase(indexes_.begin() + begin, indexes_.begin() + end);
        cells_.erase(cells_.begin() + begin, cells_.begin() + end);
        for (std::size_t at = static_cast<std::size_t>(begin); at < indexes_.size(); ++at)
            indexes_[at] -= count;
    }

    void DropBeyond(std::int32_t limit)
    {
        std::size_t keep = Position(limit + 1);
        indexes_.resize(keep);
        cells_.resize(keep);
    }

private:
    // Where index stands or would stand.
    std::size_t Position(std::int32_t index) const
    {
        if (indexes_.empty())
            return 0;
        std::int64_t guess = static_cast<std::int64_t>(index) - indexes_.front();
        if (guess >= 0 && guess < static_cast<std::int64_t>(indexes_.size()) && indexes_[static_cast<std::size_t>(guess)] == index)
            return static_cast<std::size_t>(guess);
        return static_cast<std::size_t>(std::lower_bound(indexes_.begin(), indexes_.end(), index) - indexes_.begin());
    }

    std::vector<std::int32_t> indexes_;
    std::vector<Cell> cells_;
};

} // namespace rux::spread
