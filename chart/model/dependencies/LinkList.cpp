/*
 * Moves entries between the inline slot and the vector as the count passes between one and two, so
 * the vector is either empty or holds at least two.
 */
#include "chart/model/dependencies/LinkList.h"

namespace rux::model {

void LinkList::insert(const Entry* at, Entry entry)
{
    // Worked out before one_ moves into the vector, because `at` may point at one_.
    const std::size_t index = static_cast<std::size_t>(at - begin());
    if (empty()) {
        one_ = std::move(entry);
        return;
    }
    if (more_.empty()) {
        more_.reserve(2);
        more_.push_back(std::move(one_));
        one_ = {0, nullptr};
    }
    more_.insert(more_.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
}

void LinkList::erase(const Entry* at) noexcept
{
    if (more_.empty()) {
        one_ = {0, nullptr};
        return;
    }
    more_.erase(more_.begin() + (at - more_.data()));
    if (more_.size() == 1) {
        one_ = std::move(more_.front());
        // The swap frees the block, which clear() would keep.
        std::vector<Entry>().swap(more_);
    }
}

LinkList LinkList::TakeAll() noexcept
{
    LinkList taken;
    std::swap(taken.one_, one_);
    taken.more_.swap(more_);
    return taken;
}

} // namespace rux::model
