#pragma once
// Values by row number, stored sparsely and in order: the rows are kept in
// chunks of sorted (row, value) pairs, so walking them walks memory in order,
// adding a row costs at most a chunk's worth of moves wherever it goes, and
// looking one up costs two binary searches, or nothing when it is the row last
// met or the one after it (filling and reading go row by row).

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace rux::spread {

template <class T>
class RowTable {
public:
    bool Empty() const { return chunks_.empty(); }
    // The highest row held; -1 when none.
    std::int32_t LastRow() const { return chunks_.empty() ? -1 : chunks_.back().back().first; }

    const T* Find(std::int32_t row) const
    {
        if (row == foundRow_)
            return found_;
        Place place = From(row);
        foundRow_ = row;
        found_ = place.chunk < chunks_.size() && At(place).first == row ? &At(place).second : nullptr;
        return found_;
    }
    T* Find(std::int32_t row) { return const_cast<T*>(static_cast<const RowTable*>(this)->Find(row)); }

    // The row's value, made when missing; *added tells whether it was.
    T& Get(std::int32_t row, bool* added)
    {
        Place place = From(row);
        *added = place.chunk >= chunks_.size() || At(place).first != row;
        if (!*added)
            return At(place).second;
        Forget();
        if (chunks_.empty()) {
            chunks_.emplace_back();
            place = {0, 0};
        } else if (place.chunk >= chunks_.size()) {
            // After the last row. A full last chunk is followed by a new one, sized as full, so rows
            // added in order fill their chunks instead of leaving each half empty after a split.
            if (chunks_.back().size() >= kMaxChunk) {
                chunks_.emplace_back().reserve(kMaxChunk);
                place = {chunks_.size() - 1, 0};
            } else {
                place = {chunks_.size() - 1, chunks_.back().size()};
            }
        }
        Chunk& chunk = chunks_[place.chunk];
        chunk.insert(chunk.begin() + static_cast<std::ptrdiff_t>(place.index), Entry{row, T{}});
        if (chunk.size() > kMaxChunk) {
            // Full: the upper half becomes a chunk of its own.
            Chunk upper(std::make_move_iterator(chunk.begin() + kMaxChunk / 2), std::make_move_iterator(chunk.end()));
            chunk.erase(chunk.begin() + kMaxChunk / 2, chunk.end());
            chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(place.chunk) + 1, std::move(upper));
            if (place.index >= kMaxChunk / 2)
                place = {place.chunk + 1, place.index - kMaxChunk / 2};
        }
        cursor_ = place;
        return At(place).second;
    }

    // Calls visit(row, value) for the rows from `first` to `last`, in order.
    template <class Visit>
    void ForEachIn(std::int32_t first, std::int32_t last, Visit&& visit) const
    {
        Place place = From(first);
        for (std::size_t c = place.chunk; c < chunks_.size(); ++c, place.index = 0)
            for (std::size_t i = place.index; i < chunks_[c].size(); ++i) {
                if (chunks_[c][i].first > last)
                    return;
                visit(chunks_[c][i].first, chunks_[c][i].second);
            }
    }
    template <class Visit>
    void ForEachIn(std::int32_t first, std::int32_t last, Visit&& visit)
    {
        static_cast<const RowTable*>(this)->ForEachIn(
            first, last, [&](std::int32_t row, const T& value) { visit(row, const_cast<T&>(value)); });
    }
    template <class Visit>
    void ForEach(Visit&& visit)
    {
        for (Chunk& chunk : chunks_)
            for (Entry& entry : chunk)
                visit(entry.first, entry.second);
    }
    template <class Visit>
    void ForEach(Visit&& visit) const
    {
        for (const Chunk& chunk : chunks_)
            for (const Entry& entry : chunk)
                visit(entry.first, entry.second);
    }

    // Moves the rows from `from` on by count (back when negative); those that pass limit are dropped.
    void Shift(std::int32_t from, std::int32_t count, std::int32_t limit)
    {
        Forget();
        Place place = From(from);
        for (std::size_t c = place.chunk; c < chunks_.size(); ++c, place.index = 0)
            for (std::size_t i = place.index; i < chunks_[c].size(); ++i)
                chunks_[c][i].first += count;
        DropBeyond(limit);
    }

    // Drops the rows from `first` to `last`.
    void Erase(std::int32_t first, std::int32_t last)
    {
        for (std::size_t c = 0; c < chunks_.size(); ++c) {
            Chunk& chunk = chunks_[c];
            auto begin = std::lower_bound(chunk.begin(), chunk.end(), first, Before);
            auto end = std::upper_bound(begin, chunk.end(), last,
                                        [](std::int32_t row, const Entry& entry) { return row < entry.first; });
            chunk.erase(begin, end);
        }
        std::erase_if(chunks_, [](const Chunk& chunk) { return chunk.empty(); });
        cursor_ = {};
        Forget();
    }

    void DropBeyond(std::int32_t limit)
    {
        if (LastRow() > limit)
            Erase(limit + 1, INT32_MAX);
    }

    void Clear()
    {
        chunks_.clear();
        cursor_ = {};
        Forget();
    }

private:
    using Entry = std::pair<std::int32_t, T>;
    using Chunk = std::vector<Entry>;
    struct Place {
        std::size_t chunk = 0;
        std::size_t index = 0;
    };
    static constexpr std::size_t kMaxChunk = 512;

    static bool Before(const Entry& entry, std::int32_t row) { return entry.first < row; }

    // Rows added, moved or dropped: the row last found may stand elsewhere now.
    void Forget() const
    {
        foundRow_ = INT32_MIN;
        found_ = nullptr;
    }

    const Entry& At(Place place) const { return chunks_[place.chunk][place.index]; }
    Entry& At(Place place) { return chunks_[place.chunk][place.index]; }

    // Where the first row at or after `row` stands; chunk == chunks_.size() when none does.
    Place From(std::int32_t row) const
    {
        if (cursor_.chunk < chunks_.size() && cursor_.index < chunks_[cursor_.chunk].size()) {
            const Chunk& chunk = chunks_[cursor_.chunk];
            if (chunk[cursor_.index].first == row)
                return cursor_;
            if (chunk[cursor_.index].first < row) {
                Place next = cursor_;
                if (++next.index == chunk.size())
                    next = {next.chunk + 1, 0};
                if (next.chunk == chunks_.size() || At(next).first >= row) {
                    if (next.chunk < chunks_.size())
                        cursor_ = next;
                    return next;
                }
            }
        }
        // The first chunk whose last row is at or after `row`, then the place within it.
        auto chunk = std::lower_bound(chunks_.begin(), chunks_.end(), row,
                                      [](const Chunk& c, std::int32_t wanted) { return c.back().first < wanted; });
        if (chunk == chunks_.end())
            return {chunks_.size(), 0};
        Place place{
            static_cast<std::size_t>(chunk - chunks_.begin()),
            static_cast<std::size_t>(std::lower_bound(chunk->begin(), chunk->end(), row, Before) - chunk->begin())};
        cursor_ = place;
        return place;
    }

    std::vector<Chunk> chunks_;
    mutable Place cursor_;                      // the row last met
    mutable std::int32_t foundRow_ = INT32_MIN; // the row last found, and its value (null: none)
    mutable const T* found_ = nullptr;
};

} // namespace rux::spread
