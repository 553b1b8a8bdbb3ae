#pragma once
// The cells of one row (by column) or of one header column (by row). A line
// filled without large gaps is stored densely: its cells from the first index
// on, each found by direct index, gaps held as blank cells. A cell far beyond
// the others turns the line sparse: only the cells made, with their indexes,
// found by binary search. Either way a line costs in proportion to its cells.

#include "platform/spread/workbook/Cell.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace rux::spread {

class CellLine {
public:
    CellLine() = default;
    CellLine(const CellLine& other)
        : cells_(other.cells_),
          indexes_(other.indexes_ ? std::make_unique<std::vector<std::int32_t>>(*other.indexes_) : nullptr),
          first_(other.first_)
    {
    }
    CellLine& operator=(const CellLine& other)
    {
        if (this != &other)
            *this = CellLine(other);
        return *this;
    }
    CellLine(CellLine&&) noexcept = default;
    CellLine& operator=(CellLine&&) noexcept = default;

    bool Empty() const { return cells_.empty(); }
    std::size_t Size() const { return cells_.size(); }
    // The cells the line has room for before it must move.
    std::size_t Capacity() const { return cells_.capacity(); }
    void Reserve(std::size_t count) { cells_.reserve(count); }
    // The highest index that holds a cell; -1 when none.
    std::int32_t Last() const { return cells_.empty() ? -1 : IndexAt(cells_.size() - 1); }

    const Cell* Find(std::int32_t index) const
    {
        if (!indexes_) {
            std::int64_t at = static_cast<std::int64_t>(index) - first_;
            return at >= 0 && at < static_cast<std::int64_t>(cells_.size()) ? &cells_[static_cast<std::size_t>(at)]
                                                                            : nullptr;
        }
        std::size_t at = Position(index);
        return at < cells_.size() && (*indexes_)[at] == index ? &cells_[at] : nullptr;
    }
    Cell* Find(std::int32_t index) { return const_cast<Cell*>(static_cast<const CellLine*>(this)->Find(index)); }

    // The cell, made when missing. A dense line that must grow grows as far as `expectedLast` (the
    // last index its owner expects of such lines, such as the sheet's widest row) where that is short of
    // doubling: rows filled to one width then take no room for cells they will never hold.
    Cell& At(std::int32_t index, std::int32_t expectedLast = -1)
    {
        // The common cases first: a dense line that holds the cell or ends just before it.
        if (!indexes_ && !cells_.empty()) {
            std::int64_t at = static_cast<std::int64_t>(index) - first_;
            auto size = static_cast<std::int64_t>(cells_.size());
            if (at >= 0 && at < size)
                return cells_[static_cast<std::size_t>(at)];
            if (at == size) {
                MakeRoom(cells_.size() + 1, expectedLast);
                return cells_.emplace_back();
            }
        }
        return Add(index, expectedLast);
    }

    // Calls visit(index, cell) for every cell, in order.
    template <class Visit>
    void ForEach(Visit&& visit) const
    {
        const std::size_t size = cells_.size();
        if (!indexes_) {
            for (std::size_t at = 0; at < size; ++at)
                visit(first_ + static_cast<std::int32_t>(at), cells_[at]);
            return;
        }
        for (std::size_t at = 0; at < size; ++at)
            visit((*indexes_)[at], cells_[at]);
    }
    template <class Visit>
    void ForEach(Visit&& visit)
    {
        static_cast<const CellLine*>(this)->ForEach(
            [&](std::int32_t index, const Cell& cell) { visit(index, const_cast<Cell&>(cell)); });
    }

    // Calls visit(index, cell) for the cells from `first` to `last`, in order.
    template <class Visit>
    void ForEachIn(std::int32_t first, std::int32_t last, Visit&& visit) const
    {
        for (std::size_t at = Position(first); at < cells_.size() && IndexAt(at) <= last; ++at)
            visit(IndexAt(at), cells_[at]);
    }
    template <class Visit>
    void ForEachIn(std::int32_t first, std::int32_t last, Visit&& visit)
    {
        for (std::size_t at = Position(first); at < cells_.size() && IndexAt(at) <= last; ++at)
            visit(IndexAt(at), cells_[at]);
    }

    // Moves the cells from `from` on by count; those that pass `limit` are dropped.
    void Insert(std::int32_t from, std::int32_t count, std::int32_t limit)
    {
        MakeSparse();
        for (std::size_t at = Position(from); at < cells_.size(); ++at)
            (*indexes_)[at] += count;
        DropBeyond(limit);
    }

    // Drops the cells from `from` to from + count - 1 and moves the later ones back.
    void Erase(std::int32_t from, std::int32_t count)
    {
        MakeSparse();
        auto begin = static_cast<std::ptrdiff_t>(Position(from));
        auto end = static_cast<std::ptrdiff_t>(Position(
            static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(from) + count, INT32_MAX))));
        indexes_->erase(indexes_->begin() + begin, indexes_->begin() + end);
        cells_.erase(cells_.begin() + begin, cells_.begin() + end);
        for (std::size_t at = static_cast<std::size_t>(begin); at < cells_.size(); ++at)
            (*indexes_)[at] -= count;
    }

    void DropBeyond(std::int32_t limit)
    {
        std::size_t keep = Position(limit + 1);
        cells_.resize(keep);
        if (indexes_)
            indexes_->resize(keep);
    }

private:
    static constexpr std::int64_t kSlack = 8;

    // Room for `needed` cells in a dense line: at most what doubling gives, and no more than the expected
    // last index asks while that still grows the line by an eighth, so a line that keeps reaching the
    // expected index is not moved for every cell it gains.
    void MakeRoom(std::size_t needed, std::int32_t expectedLast)
    {
        if (needed <= cells_.capacity())
            return;
        std::size_t room = std::max(needed, 2 * cells_.capacity());
        if (expectedLast >= first_)
            room = std::min(room, std::max(static_cast<std::size_t>(expectedLast - first_) + 1, needed + needed / 8));
        cells_.reserve(room);
    }

    Cell& Add(std::int32_t index, std::int32_t expectedLast)
    {
        if (cells_.empty()) {
            indexes_.reset();
            first_ = index;
            return cells_.emplace_back();
        }
        if (!indexes_) {
            std::int64_t at = static_cast<std::int64_t>(index) - first_;
            auto size = static_cast<std::int64_t>(cells_.size());
            // Gaps up to the line's own length are filled; a larger one would cost more than the cells.
            if (at > size && at - size <= size + kSlack) {
                MakeRoom(static_cast<std::size_t>(at) + 1, expectedLast);
                cells_.resize(static_cast<std::size_t>(at) + 1);
                return cells_.back();
            }
            if (at < 0 && -at <= size + kSlack) {
                cells_.insert(cells_.begin(), static_cast<std::size_t>(-at), Cell{});
                first_ = index;
                return cells_.front();
            }
            MakeSparse();
        }
        if (index > indexes_->back()) {
            indexes_->push_back(index);
            return cells_.emplace_back();
        }
        std::size_t at = Position(index);
        if ((*indexes_)[at] != index) {
            indexes_->insert(indexes_->begin() + static_cast<std::ptrdiff_t>(at), index);
            cells_.emplace(cells_.begin() + static_cast<std::ptrdiff_t>(at));
        }
        return cells_[at];
    }

    std::int32_t IndexAt(std::size_t at) const
    {
        return indexes_ ? (*indexes_)[at] : first_ + static_cast<std::int32_t>(at);
    }

    void MakeSparse()
    {
        if (indexes_)
            return;
        auto indexes = std::make_unique<std::vector<std::int32_t>>(cells_.size());
        for (std::size_t at = 0; at < cells_.size(); ++at)
            (*indexes)[at] = first_ + static_cast<std::int32_t>(at);
        indexes_ = std::move(indexes);
    }

    // Where index stands or would stand.
    std::size_t Position(std::int32_t index) const
    {
        if (!indexes_) {
            std::int64_t at = static_cast<std::int64_t>(index) - first_;
            return static_cast<std::size_t>(std::clamp<std::int64_t>(at, 0, static_cast<std::int64_t>(cells_.size())));
        }
        return static_cast<std::size_t>(std::lower_bound(indexes_->begin(), indexes_->end(), index) -
                                        indexes_->begin());
    }

    std::vector<Cell> cells_;
    // Sparse lines only: the index of each cell. Apart, so a dense line, the most common, costs a pointer
    // for them.
    std::unique_ptr<std::vector<std::int32_t>> indexes_;
    std::int32_t first_ = 0; // dense lines: the index of the first cell
};

} // namespace rux::spread
