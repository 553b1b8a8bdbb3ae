#pragma once
// Values by task identifier. The identifiers a document hands out are mostly small and close together, so
// those are kept in a vector indexed by the identifier: a look-up touches one slot, whatever the number of
// tasks. An identifier far beyond the others goes to a hash map instead, so that one large identifier
// costs no vector up to it. An identifier lives in one of the two, the one it was first put into. The
// vector's slots hold the bare values, with whether each is in use kept apart, a bit a slot: a table
// over every task of a large document then costs little more than its values.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace rux::taskscope {

template <class T>
class TaskIdTable {
public:
    T* Find(LONG id)
    {
        if (id >= 0 && static_cast<std::size_t>(id) < dense_.size() && used_[static_cast<std::size_t>(id)])
            return &dense_[static_cast<std::size_t>(id)];
        if (sparse_.empty())
            return nullptr;
        const auto found = sparse_.find(id);
        return found == sparse_.end() ? nullptr : &found->second;
    }
    const T* Find(LONG id) const { return const_cast<TaskIdTable*>(this)->Find(id); }

    // The value of the identifier, made (value-initialised) when missing; added is set when it was made.
    T& Get(LONG id, bool* added = nullptr)
    {
        if (T* found = Find(id)) {
            if (added != nullptr)
                *added = false;
            return *found;
        }
        if (added != nullptr)
            *added = true;
        ++count_;
        if (id >= 0 && (static_cast<std::size_t>(id) < dense_.size() || static_cast<std::size_t>(id) < DenseLimit())) {
            const auto at = static_cast<std::size_t>(id);
            if (at >= dense_.size()) {
                // Half as much again: a table over every task of a large document, whose identifiers
                // arrive in order, ends at most half empty rather than twice the size it needs.
                dense_.resize(std::max(at + 1, dense_.size() + dense_.size() / 2));
                used_.resize(dense_.size(), false);
            }
            used_[at] = true;
            return dense_[at] = T{};
        }
        return sparse_[id];
    }
    T& operator[](LONG id) { return Get(id); }

    void Erase(LONG id)
    {
        if (id >= 0 && static_cast<std::size_t>(id) < dense_.size() && used_[static_cast<std::size_t>(id)]) {
            used_[static_cast<std::size_t>(id)] = false;
            dense_[static_cast<std::size_t>(id)] = T{};
            --count_;
        } else if (sparse_.erase(id) > 0) {
            --count_;
        }
    }
    void Clear()
    {
        dense_.clear();
        used_.clear();
        sparse_.clear();
        count_ = 0;
    }
    // Calls visit with each identifier and its value, in no particular order.
    template <typename Visit>
    void ForEach(Visit visit)
    {
        for (std::size_t at = 0; at < dense_.size(); ++at)
            if (used_[at])
                visit(static_cast<LONG>(at), dense_[at]);
        for (auto& [id, value] : sparse_)
            visit(id, value);
    }
    std::size_t Size() const { return count_; }
    bool Empty() const { return count_ == 0; }

private:
    // The vector may reach a few times the number of values: identifiers handed out in order fill it.
    std::size_t DenseLimit() const { return 1024 + 4 * count_; }

    std::vector<T> dense_;
    std::vector<bool> used_;
    std::unordered_map<LONG, T> sparse_;
    std::size_t count_ = 0;
};

} // namespace rux::taskscope
