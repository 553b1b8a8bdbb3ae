#pragma once
// The parsed form of a formula: a tree of literals, cell and range references,
// names, operators and function calls.

#include "platform/spread/values/CellValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rux::spread {

struct CellReference {
    std::wstring sheet; // empty: the formula's own sheet
    std::int32_t col = 0;
    std::int32_t row = 0;
    bool absoluteCol = false;
    bool absoluteRow = false;
};

struct FormulaNode {
    enum class Kind : std::uint8_t {
        Number,
        Text,
        Boolean,
        Error,
        Reference,
        Range,
        Name,
        Unary,
        Binary,
        Percent,
        Call
    };

    Kind kind = Kind::Number;
    std::uint16_t height = 1; // levels of the tree from this node down, set by the parser
    double number = 0.0;
    std::wstring text; // text literal, name (upper case), function name as written, or operator
    FormulaError error = FormulaError::None;
    CellReference first; // Reference, and the first corner of a Range
    CellReference last;  // the other corner of a Range
    std::vector<std::unique_ptr<FormulaNode>> children;
    // Where a Reference or Range stands in the formula text, so it can be rewritten in place.
    std::uint32_t sourceStart = 0;
    std::uint32_t sourceLength = 0;
};

using FormulaTree = std::shared_ptr<const FormulaNode>;

// Column letters: 1 is A, 26 Z, 27 AA.
std::wstring ColumnLetters(std::int32_t col);
// A1-style text of a reference, with its sheet (quoted when needed) if asked.
std::wstring ReferenceText(const CellReference& reference, bool withSheet);
// The tree's references and ranges, the last in the text first: rewriting them in
// this order leaves the places of those still to come where they were.
std::vector<const FormulaNode*> ReferencesFromTheEnd(const FormulaNode& root);

} // namespace rux::spread
