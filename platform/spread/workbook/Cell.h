#pragma once
// One cell: its value (for a formula, the last result), its style and, when it
// has them, its text, formula, note and pictures. Numbers stay inline, so a sheet of
// numbers costs 24 bytes a cell.

#include "platform/spread/formulas/FormulaNode.h"
#include "platform/spread/values/CellValue.h"
#include "platform/spread/workbook/CellPictures.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rux::spread {

struct CellExtra {
    std::wstring text;    // the value when it is a text
    std::wstring formula; // without the leading "="
    FormulaTree tree;     // the parsed formula; null when there is none
    std::wstring note;
    CellPictures pictures; // formatting: kept by a data-only clear
};

struct Cell {
    enum Flags : std::uint8_t {
        HasStyle = 1,   // the style was set on the cell itself, not taken from its row, column or sheet
        Stale = 2,      // the formula's value is out of date
        Evaluating = 4, // the formula is being evaluated (a reference back to it is a cycle)
    };

    double number = 0.0; // Number, and Boolean as 0 or 1
    std::uint32_t style = 0;
    CellValue::Kind kind = CellValue::Kind::Empty;
    FormulaError error = FormulaError::None;
    std::uint8_t flags = 0;
    std::unique_ptr<CellExtra> extra;

    Cell() = default;
    Cell(const Cell& other);
    Cell& operator=(const Cell& other);
    Cell(Cell&&) noexcept = default;
    Cell& operator=(Cell&&) noexcept = default;

    CellValue Value() const;
    void SetValue(CellValue value);
    bool HasValue() const { return kind != CellValue::Kind::Empty; }
    bool HasFormula() const { return extra && extra->tree; }
    const std::wstring& Text() const;
    const std::wstring& Formula() const;
    const std::wstring& Note() const;
    CellExtra& Extra();
    const CellPictures* Pictures() const { return extra && !extra->pictures.Empty() ? &extra->pictures : nullptr; }
    // True when the cell holds nothing: no value, formula, note, picture or own style.
    bool IsBlank() const;
    void DropExtraWhenEmpty();
    // Empties the cell; dataOnly keeps its own style.
    void Clear(bool dataOnly);
};

} // namespace rux::spread
