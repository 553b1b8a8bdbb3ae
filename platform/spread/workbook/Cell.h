#pragma once
// One cell: its value (for a formula, the last result), its style and, when it
// has them, its text, formula, note and pictures. Numbers and short texts stay
// inline and a longer text takes one allocation of its own size, mostly one byte
// a character, so a sheet of numbers costs 32 bytes a cell and one of plain texts
// little more than their characters; the larger record for formulas, notes and
// pictures is made only for cells that have them.

#include "platform/spread/formulas/FormulaNode.h"
#include "platform/spread/values/CellValue.h"
#include "platform/spread/workbook/CellPictures.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rux::spread {

// A cell's text in one machine word. A text of up to seven characters below U+0100 (a duration, a
// percentage, a short number) lies in the word itself; a longer one is in one allocation sized to it,
// of one byte a character when every character is below U+0100 (dates, most names), else of wide
// characters. The word's low bits tell which: bit 0 set for a text held in the word, with its length
// in bits 1 to 3 and its characters in the bytes above; else bit 1 set for an allocation of bytes.
class CellText {
public:
    CellText() = default;
    explicit CellText(std::wstring_view text) { Assign(text); }
    CellText(const CellText& other);
    CellText(CellText&& other) noexcept : word_(other.word_) { other.word_ = 0; }
    CellText& operator=(const CellText& other);
    CellText& operator=(CellText&& other) noexcept;
    ~CellText() { Free(); }
    // Takes the text; one that fits the allocation held goes over its characters.
    void Assign(std::wstring_view text);
    // Writes a text of exactly the length held over its characters, without reading the length where
    // they lie; false, with nothing changed, when the text needs another form than the one held.
    bool Overwrite(std::wstring_view text);

    bool Empty() const { return word_ == 0; }
    std::size_t Size() const;
    // The text; one held in bytes is widened into scratch first.
    std::wstring_view View(std::wstring& scratch) const;

private:
    static constexpr std::uintptr_t kInWord = 1;
    static constexpr std::uintptr_t kBytes = 2;
    static constexpr std::size_t kMaxInWord = 7;

    bool InWord() const { return (word_ & kInWord) != 0; }
    bool InBytes() const { return (word_ & (kInWord | kBytes)) == kBytes; }
    // The allocation: its length (32 bits for bytes, a wide character for wide text), then the characters.
    void* Block() const { return reinterpret_cast<void*>(word_ & ~(kInWord | kBytes)); }
    static std::uintptr_t WordOf(std::wstring_view text); // the text must fit the word
    void Free();

    std::uintptr_t word_ = 0;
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
    // The value's text; empty for a value of another kind. TextView widens a text held in bytes into
    // scratch; Text copies.
    std::wstring_view TextView(std::wstring& scratch) const;
    std::wstring Text() const;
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
