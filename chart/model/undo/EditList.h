#pragma once
// The edits an undo run holds: appended one by one and read by position. The
// first is held in the list itself, so a run of one edit (every edit made
// while nothing records, a document's load among them) takes no memory of its
// own; the rest are kept in blocks of 1, 2, 4, 8... up to 8,192 edits, then of
// 8,192 each, so a run along a long chain takes on hundreds of thousands
// without moving the ones it holds (a growing array would copy them all at
// every doubling). An edit's place never changes while the list lives. A block
// is not cleared before use; as blocks stop growing, the system clears pages
// for about as much as a run fills, not for half of a last block many
// megabytes long, and the next run fills the rest of them.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <memory>
#include <vector>

namespace rux::model {

template <class Edit>
class EditList {
public:
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }

    Edit& operator[](std::size_t at) noexcept
    {
        if (at == 0)
            return first_;
        const Place place = PlaceOf(at - 1);
        return blocks_[place.block][place.offset];
    }
    const Edit& operator[](std::size_t at) const noexcept
    {
        if (at == 0)
            return first_;
        const Place place = PlaceOf(at - 1);
        return blocks_[place.block][place.offset];
    }

    void push_back(const Edit& edit)
    {
        if (size_ == 0) {
            first_ = edit;
            size_ = 1;
            return;
        }
        const Place place = PlaceOf(size_ - 1);
        if (place.block == blocks_.size())
            blocks_.push_back(
                std::make_unique_for_overwrite<Edit[]>(std::size_t{1} << std::min(place.block, kLargestBlock)));
        blocks_[place.block][place.offset] = edit;
        ++size_;
    }
    // The last edit's block stays for the next append.
    void pop_back() noexcept { --size_; }

private:
    struct Place {
        std::size_t block;
        std::size_t offset;
    };
    // Of the edits after the first: block k up to kLargestBlock holds 2^k edits and
    // starts at position 2^k - 1 among them; every block after it holds as many as it does.
    static constexpr std::size_t kLargestBlock = 13;
    static Place PlaceOf(std::size_t at) noexcept
    {
        constexpr std::size_t growing = (std::size_t{1} << kLargestBlock) - 1;
        if (at >= growing) {
            const std::size_t past = at - growing;
            return {kLargestBlock + (past >> kLargestBlock), past & growing};
        }
        const std::size_t block = std::size_t(std::bit_width(at + 1)) - 1;
        return {block, at + 1 - (std::size_t{1} << block)};
    }

    Edit first_{};
    std::vector<std::unique_ptr<Edit[]>> blocks_;
    std::size_t size_ = 0;
};

} // namespace rux::model
