#include "platform/spread/workbook/StylePool.h"

namespace rux::spread {

StylePool::StylePool()
{
    Clear();
}

const CellStyle& StylePool::Get(std::uint32_t index) const
{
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

bool StylePool::WithField(std::uint32_t index, StyleField field, const StyleValue& value, std::uint32_t* result)
{
    CellStyle style = Get(index);
    if (!style.Set(field, value))
        return false;
    *result = Intern(style);
    return true;
}

void StylePool::Clear()
{
    styles_.clear();
    indexes_.clear();
    Intern(CellStyle{});
}

} // namespace rux::spread
