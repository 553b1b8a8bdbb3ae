#pragma once
// The settings of one column or row, and a block of cells by its corners.

#include <cstdint>
#include <string>

namespace rux::spread {

struct LineSettings {
    double size = -1.0; // width or height; negative: the default
    bool hidden = false;
    bool hasStyle = false;
    std::uint32_t style = 0;
    std::wstring id; // columns only: the column's id text
    bool operator==(const LineSettings&) const = default;
};

struct CellBlock {
    std::int32_t col = 1;
    std::int32_t row = 1;
    std::int32_t col2 = 1;
    std::int32_t row2 = 1;
    bool operator==(const CellBlock&) const = default;
};

} // namespace rux::spread
