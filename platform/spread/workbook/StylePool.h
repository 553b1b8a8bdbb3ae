#pragma once
// The distinct styles of a workbook, each stored once; cells hold an index.
// Index 0 is the default style. Styles never change once stored, so the style
// one setting leads to from another is remembered: a fill that sets the same
// setting on many cells finds it without copying or hashing a style.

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
    struct Change {
        std::uint32_t from;
        StyleField field;
        StyleValue value;
        bool operator==(const Change&) const = default;
    };
    struct ChangeHash {
        std::size_t operator()(const Change& change) const noexcept;
    };

    std::vector<CellStyle> styles_;
    std::unordered_map<CellStyle, std::uint32_t, CellStyleHash> indexes_;
    std::unordered_map<Change, std::uint32_t, ChangeHash> changes_;
};

} // namespace rux::spread
