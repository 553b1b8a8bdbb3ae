#pragma once
// The value a cell holds or a formula gives: nothing, a number (dates are
// numbers of days), a text, a truth value or an error.

#include <cstdint>
#include <string>

namespace rux::spread {

enum class FormulaError : std::uint8_t {
    None = 0,
    DivideByZero, // #DIV/0!
    Value,        // #VALUE!
    Reference,    // #REF!
    Name,         // #NAME?
    Number,       // #NUM!
    Circular,     // #CIRC! a formula that depends on itself
    Custom,       // #CUSTOM! a custom function that answered with the error status
};

struct CellValue {
    enum class Kind : std::uint8_t { Empty, Number, Text, Boolean, Error };

    Kind kind = Kind::Empty;
    double number = 0.0; // Number, and Boolean as 0 or 1
    FormulaError error = FormulaError::None;
    std::wstring text;

    static CellValue Empty() { return {}; }
    static CellValue FromNumber(double value);
    static CellValue FromText(std::wstring value);
    static CellValue FromBoolean(bool value);
    static CellValue FromError(FormulaError error);

    bool IsEmpty() const { return kind == Kind::Empty; }
    bool IsNumber() const { return kind == Kind::Number; }
    bool IsText() const { return kind == Kind::Text; }
    bool IsError() const { return kind == Kind::Error; }

    bool operator==(const CellValue& other) const;
};

// "#DIV/0!" and the others; empty for FormulaError::None.
const wchar_t* ErrorText(FormulaError error);
// The error a text names, FormulaError::None when it names none.
FormulaError ErrorFromText(std::wstring_view text);

// Numbers as a formula result shows them without a format: up to 15 significant digits, with the
// user's decimal mark.
std::wstring GeneralNumberText(double value);

} // namespace rux::spread
