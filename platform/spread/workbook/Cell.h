#pragma once
// One cell: its value (for a formula, the last result), its style and, when it
// has them, its text, formula, note and pictures. Numbers stay inline and a text
// takes one allocation of its own size, so a sheet of numbers costs 32 bytes a
// cell and one of plain texts little more than their characters; the larger
// record for formulas, notes and pictures is made only for cells that have them.

#include "platform/spread/formulas/FormulaNode.h"
#include "platform/spread/values/CellValue.h"
#include "platform/spread/workbook/CellPictures.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rux::spread {

// A text in one allocation sized to it: the length, then the characters; none when empty. A text of
// another length resizes the allocation rather than replacing it.
class CellText {
public:
    CellText() = default;
    explicit CellText(std::wstring_view text);
    CellText(const CellText& other) : CellText(other.View()) {}
    CellText(CellText&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
    CellText& operator=(const CellText& other);
    CellText& operator=(CellText&& other) noexcept;
    ~CellText();
    // Takes the text; one of the same length is written over the characters already held.
    void Assign(std::wstring_view text);
    // Writes a text of exactly the length held over the characters; the caller knows the length.
    void Overwrite(std::wstring_view text);

    bool Empty() const { return data_ == nullptr; }
    std::wstring_view View() const
    {
        return data_ != nullptr ? std::wstring_view(data_ + 1, static_cast<std::size_t>(data_[0]))
                                : std::wstring_view();
    }

private:
    wchar_t* data_ = nullptr; // data_[0] holds the length
};

struct CellExtra {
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

private:
    // The text's length when below kLongText, kLongText for a longer one, 0 for none: a text written over
    // one of the same length goes over its characters without reading the length where they lie first.
    static constexpr std::uint8_t kLongText = 255;
    std::uint8_t textLength_ = 0;

public:
    std::unique_ptr<CellExtra> extra;

    Cell() = default;
    Cell(const Cell& other);
    Cell& operator=(const Cell& other);
    Cell(Cell&&) noexcept = default;
    Cell& operator=(Cell&&) noexcept = default;

    CellValue Value() const;
    void SetValue(CellValue value);
    // The value as a text (none when empty), without a CellValue of its own.
    void SetText(std::wstring_view value);
    bool HasValue() const { return kind != CellValue::Kind::Empty; }
    bool HasFormula() const { return extra && extra->tree; }
    std::wstring_view Text() const;
    const std::wstring& Formula() const;
    const std::wstring& Note() const;
    CellExtra& Extra();
    const CellPictures* Pictures() const { return extra && !extra->pictures.Empty() ? &extra->pictures : nullptr; }
    // True when the cell holds nothing: no value, formula, note, picture or own style.
    bool IsBlank() const;
    void DropExtraWhenEmpty();
    // Empties the cell; dataOnly keeps its own style.
    void Clear(bool dataOnly);

private:
    // The text and the length kept beside it, written together.
    void AssignText(std::wstring_view value);
    void DropText();

    CellText text_; // the value when it is a text
};

// The length of a cell's text lies in what would otherwise be padding.
static_assert(sizeof(Cell) == sizeof(double) + sizeof(std::uint32_t) + 4 + 2 * sizeof(void*));

} // namespace rux::spread
