/*
 * Stores each distinct style once in a vector and finds it again through a hash map. WithField
 * asks its memo of changes first. On a miss it copies the style, sets the field and interns the
 * result.
 */
#include "platform/spread/workbook/StylePool.h"

namespace rux::spread {

StylePool::StylePool()
{
    Clear();
}

const CellStyle& StylePool::Get(std::uint32_t index) const
{
    // An unknown index reads as style 0. The reference holds only until Intern grows the vector.
    return index < styles_.size() ? styles_[index] : styles_[0];
}

std::uint32_t StylePool::Intern(const CellStyle& style)
{
    auto found = indexes_.find(style);
    if (found != indexes_.end())
        return found->second;
    auto index = static_cast<std::uint32_t>(styles_.size());
    styles_.push_back(style);
    indexes_.emplace(style, index);
    return index;
}

std::size_t StylePool::ChangeHash::operator()(const Change& change) const noexcept
{
    std::size_t hash = std::hash<StyleValue>{}(change.value);
    hash = (hash ^ change.from) * 1099511628211ull;
    return (hash ^ static_cast<std::size_t>(change.field)) * 1099511628211ull;
}

bool StylePool::WithField(std::uint32_t index, StyleField field, const StyleValue& value, std::uint32_t* result)
{
    if (index >= styles_.size())
        index = 0;
    Change change{index, field, value};
    if (auto found = changes_.find(change); found != changes_.end()) {
        *result = found->second;
        return true;
    }
    CellStyle style = styles_[index];
    // A value that does not fit leaves *result and the memo untouched.
    if (!style.Set(field, value))
        return false;
    *result = Intern(style);
    changes_.emplace(std::move(change), *result);
    return true;
}

void StylePool::Clear()
{
    styles_.clear();
    indexes_.clear();
    changes_.clear();
    Intern(CellStyle{});
}

} // namespace rux::spread
