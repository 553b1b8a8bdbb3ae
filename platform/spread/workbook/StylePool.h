#pragma once
// The distinct styles of a workbook, each stored once; cells hold an index.
// Index 0 is the default style.

#include "platform/spread/workbook/CellStyle.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace rux::spread {

class StylePool {
public:
    StylePool();

    const CellStyle& Get(std::uint32_t index) const;
    std::uint32_t Intern(const CellStyle& style);
    // The index of the style equal to `index` but for one setting; nullopt-like
    // failure is reported as false when the value does not fit the setting.
    bool WithField(std::uint32_t index, StyleField field, const StyleValue& value, std::uint32_t* result);

    std::size_t Size() const { return styles_.size(); }
    void Clear();

private:
    std::vector<CellStyle> styles_;
    std::unordered_map<CellStyle, std::uint32_t, CellStyleHash> indexes_;
};

} // namespace rux::spread
