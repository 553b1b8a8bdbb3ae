#pragma once
// Text helpers of formula evaluation: splitting a formula at its operators,
// percentages, numbers and string literals.

#include <string>
#include <string_view>

namespace rux::formulas {

// The first index at or after start of one of ( ) * , / : - +; npos when none.
// Blanks, "=", "<", ">", "&" and "^" separate nothing.
std::size_t FindOperator(std::wstring_view text, std::size_t start);

// "25%" gives "0.25" and sets *wasPercent; anything else (2.5%, x25%, "") comes back as it is.
std::wstring PercentToNumber(std::wstring_view text, bool* wasPercent = nullptr);

// Whether the whole text reads as a number: blanks and tabs around it allowed.
bool ReadsAsNumber(std::wstring_view text, double* value = nullptr);

// Whether a cell's shown text is the spreadsheet's mark of a formula it could
// not compute: "#", capitals, digits or "/", then "!" or "?" ("#NAME?", "#DIV/0!").
bool IsErrorMark(std::wstring_view text);

// The text itself when it reads as a number, else a string literal of the
// expression language: in double quotes, each double quote doubled, so any text survives.
std::wstring QuoteIfText(std::wstring_view text);

} // namespace rux::formulas
