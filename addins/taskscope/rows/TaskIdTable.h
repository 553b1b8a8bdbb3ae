#pragma once
// Values by task identifier. The identifiers a document hands out are mostly small and close together, so
// those are kept in a vector indexed by the identifier: a look-up touches one slot, whatever the number of
// tasks. An identifier far beyond the others goes to a hash map instead, so that one large identifier
// costs no vector up to it. An identifier lives in one of the two, the one it was first put into.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

namespace rux::taskscope {

template <class T>
class TaskIdTable {
public:
    T* Find(LONG id)
    {
        if (id >= 0 && static_cast<std::size_t>(id) < dense_.size() && dense_[static_cast<std::size_t>(id)])
            return &*dense_[static_cast<std::size_t>(id)];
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
            if (at >= dense_.size())
                dense_.resize(std::max(at + 1, dense_.size() * 2));
            return dense_[at].emplace();
        }
        return sparse_[id];
    }
    T& operator[](LONG id) { return Get(id); }

    void Erase(LONG id)
    {
        if (id >= 0 && static_cast<std::size_t>(id) < dense_.size() && dense_[static_cast<std::size_t>(id)]) {
            dense_[static_cast<std::size_t>(id)].reset();
            --count_;
        } else if (sparse_.erase(id) > 0) {
            --count_;
        }
    }
    void Clear()
    {
        dense_.clear();
        sparse_.clear();
        count_ = 0;
    }
    std::size_t Size() const { return count_; }
    bool Empty() const { return count_ == 0; }

private:
    // The vector may reach a few times the number of values: identifiers handed out in order fill it.
    std::size_t DenseLimit() const { return 1024 + 4 * count_; }

    std::vector<std::optional<T>> dense_;
    std::unordered_map<LONG, T> sparse_;
    std::size_t count_ = 0;
};

} // namespace rux::taskscope
