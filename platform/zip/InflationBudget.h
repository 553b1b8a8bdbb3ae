#pragma once
// What a zip package may inflate to in all: its own size times a ratio, at
// least a small allowance whatever its size, at most a ceiling. A package a
// few kilobytes long can then never make a reader hold gigabytes.

#include <algorithm>
#include <cstdint>

namespace rux::zip {

inline std::uint64_t InflationBudget(std::uint64_t packageSize, std::uint64_t ratio, std::uint64_t allowance,
                                     std::uint64_t ceiling)
{
    const std::uint64_t byRatio = packageSize > ceiling / ratio ? ceiling : packageSize * ratio;
    return std::clamp(byRatio, allowance, ceiling);
}

} // namespace rux::zip
