#pragma once
// The entries of one task's predecessor or successor list, in the order the
// list keeps them. Most tasks have one link each way: a lone entry sits
// inside the list itself, so following a chain of links reads no separate
// block per task. Two or more live in a block of their own.

#include "chart/model/dependencies/RuxTaskDependency.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace rux::model {

class LinkList {
public:
    // The ID of the task at the other end and the link's record (never null).
    using Entry = std::pair<LONG, CComPtr<RuxTaskDependency>>;

    std::size_t size() const noexcept { return more_.empty() ? (one_.second ? 1 : 0) : more_.size(); }
    bool empty() const noexcept { return size() == 0; }
    const Entry* begin() const noexcept { return more_.empty() ? &one_ : more_.data(); }
    const Entry* end() const noexcept { return begin() + size(); }
    const Entry& operator[](std::size_t at) const noexcept { return begin()[at]; }

    // Puts the entry before `at`, a place of this list (std::bad_alloc when a second entry
    // finds no room: the list is then as it was).
    void insert(const Entry* at, Entry entry);
    void erase(const Entry* at) noexcept;
    // Hands every entry over and leaves this list empty.
    LinkList TakeAll() noexcept;

private:
    // The only entry while more_ is empty; an empty record when there is none.
    Entry one_{0, nullptr};
    std::vector<Entry> more_;
};

} // namespace rux::model
