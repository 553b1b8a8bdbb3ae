#pragma once
// One cell: its value (for a formula, the last result), its style and, when it
// has them, its text, formula, note and pictures. Numbers and short texts stay
// inline and a longer text takes one allocation of its own size, mostly one byte
// a character, so a sheet of numbers costs 16 bytes a cell and one of plain texts
// little more than their characters; the larger record for formulas, notes and
// button pictures is made only for cells that have them, and a picture cell
// without a value holds its picture in the cell itself.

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

// A cell in sixteen bytes. One machine word holds what the cell needs most: its number, or the word of
// its text (a cell is one or the other), or, for the few cells that have a formula, a note or a button
// picture, the record that holds those and the value beside them, or, for a picture cell without a
// value, its one picture. The style and the small fields fill the other half.
class Cell {
public:
    enum Flags : std::uint8_t {
        HasStyle = 1,   // the style was set on the cell itself, not taken from its row, column or sheet
        Stale = 2,      // the formula's value is out of date
        Evaluating = 4, // the formula is being evaluated (a reference back to it is a cycle)
    };

    Cell() : number_(0.0) {}
    Cell(const Cell& other);
    Cell& operator=(const Cell& other);
    Cell(Cell&& other) noexcept;
    Cell& operator=(Cell&& other) noexcept;
    ~Cell()
    {
        if (kind_ == CellValue::Kind::Text || Held() != Form::Value)
            Free();
    }

    CellValue::Kind Kind() const { return kind_; }
    // Number, and Boolean as 0 or 1; 0 for a text.
    double Number() const;
    CellValue Value() const;
    void SetValue(CellValue value);
    // The value as a text (none when empty), without a CellValue of its own.
    void SetText(std::wstring_view value);
    bool HasValue() const { return kind_ != CellValue::Kind::Empty; }
    bool HasFormula() const { return Held() == Form::Extra && record_->extra.tree; }
    // The value's text; empty for a value of another kind. TextView widens a text held in bytes into
    // scratch; Text copies.
    std::wstring_view TextView(std::wstring& scratch) const;
    std::wstring Text() const;
    const std::wstring& Formula() const;
    const std::wstring& Note() const;
    // The record of formula, note and pictures, made when missing; a value set on the cell may drop it
    // again when it holds nothing (DropExtraWhenEmpty).
    CellExtra& Extra();
    const CellExtra* FindExtra() const { return Held() == Form::Extra ? &record_->extra : nullptr; }
    CellExtra* FindExtra() { return Held() == Form::Extra ? &record_->extra : nullptr; }
    // The cell's picture of the kind; null when none.
    IDispatch* Picture(CellPictureKind kind) const;
    bool HasPictures() const;
    // Sets the picture of the kind; null drops it.
    void SetPicture(CellPictureKind kind, IDispatch* picture);
    // True when the cell holds nothing: no value, formula, note, picture or own style.
    bool IsBlank() const;
    // Drops the record of formula, note and pictures when it holds none of them, keeping a lone picture
    // of a cell without a value in the cell's word.
    void DropExtraWhenEmpty();
    // Empties the cell; dataOnly keeps its own style.
    void Clear(bool dataOnly);

private:
    // What the word holds: the value itself (number or text by kind), the record with the value in it,
    // or the picture of a cell whose value word would be all zero.
    enum class Form : std::uint8_t { Value, Extra, Picture };
    struct Record {
        CellExtra extra;
        double number = 0.0;
        CellText text;
    };

    // bits_ holds the form in its top two bits and the text's length in the others: the length when
    // below kLongText, kLongText for a longer one, 0 for none. A text written over one of the same length
    // goes over its characters without reading the length where they lie first.
    static constexpr std::uint8_t kLongText = 63;
    static constexpr int kFormShift = 6;
    Form Held() const { return static_cast<Form>(bits_ >> kFormShift); }
    std::uint8_t TextLength() const { return bits_ & kLongText; }
    void SetHeld(Form form)
    {
        bits_ = static_cast<std::uint8_t>((bits_ & kLongText) | (static_cast<int>(form) << kFormShift));
    }
    void SetTextLength(std::uint8_t length) { bits_ = static_cast<std::uint8_t>((bits_ & ~kLongText) | length); }

    // Turns the word into the record, moving the value or the picture into it.
    Record& MakeRecord();
    // Sets the value's kind, number and text, wherever the word keeps them.
    void Store(CellValue::Kind kind, double number, std::wstring_view text);
    // Writes the value's text and the length kept beside it together.
    void AssignText(CellText& text, std::wstring_view value);
    const CellText* FindText() const;
    // Takes what other holds, leaving it without a value.
    void Take(Cell& other) noexcept;
    // Releases what the word holds and empties the value.
    void Free();

    union {
        double number_;
        CellText text_; // kind_ is Text
        Record* record_;
        IDispatch* picture_; // one reference held
    };

public:
    std::uint32_t style = 0;
    FormulaError error = FormulaError::None;
    std::uint8_t flags = 0;

private:
    CellValue::Kind kind_ = CellValue::Kind::Empty;
    std::uint8_t bits_ = 0;
};

// The sheets of the project view hold a cell per column of every row: each byte here is one per cell.
static_assert(sizeof(Cell) == 16);

} // namespace rux::spread
