#pragma once
// Parses formula text (without the leading "=") into a tree: numbers, "texts",
// TRUE/FALSE, error literals, A1 references with "$" and an optional sheet
// (Sheet1!B2, 'My sheet'!B2), ranges (A1:C3), names, the operators
// + - * / ^ & = <> < > <= >= and postfix %, and calls FUNC(a, b) with "," or
// ";" between arguments.

#include "platform/spread/formulas/FormulaNode.h"

#include <memory>
#include <string>
#include <string_view>

namespace rux::spread {

inline constexpr std::int32_t kMaxFormulaColumn = 16384;
inline constexpr std::int32_t kMaxFormulaRow = 1048576;
// The tallest formula tree the parser builds (levels from the root to the deepest leaf).
inline constexpr int kMaxFormulaHeight = 1000;

struct FormulaParseResult {
    std::unique_ptr<FormulaNode> tree; // null when the text does not parse
    std::wstring error;                // why, with the position
};

FormulaParseResult ParseFormula(std::wstring_view text);

// Reads "B7", "$B$7" into column and row; false for anything else.
bool ParseCellName(std::wstring_view text, std::int32_t* col, std::int32_t* row);

} // namespace rux::spread
