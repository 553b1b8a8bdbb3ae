/*
 * Text rules shared by the formula evaluator and the cell editor: where a formula splits, what
 * reads as a number or an error mark, and how a value is written into an expression. The functions
 * keep no state and work on the text alone.
 */
#include "addins/sheets/formulas/FormulaText.h"

#include "common/text/NumberTexts.h"
#include "common/text/TextValues.h"

#include <cwctype>

using rux::common::FormatDouble;
using rux::common::ParseDouble;

namespace rux::formulas {

std::size_t FindOperator(std::wstring_view text, std::size_t start)
{
    if (start >= text.size())
        return std::wstring_view::npos;
    // A decimal point is not in the set, so "1.5" stays one piece.
    return text.find_first_of(L"()*,/:-+", start);
}

std::wstring PercentToNumber(std::wstring_view text, bool* wasPercent)
{
    if (wasPercent != nullptr)
        *wasPercent = false;
    // Digits from the start up to a "%" that ends the text.
    if (text.size() < 2 || text.back() != L'%')
        return std::wstring(text);
    // Only plain digits qualify: "25%" becomes 0.25, while "2.5%" and "-5%" come back unchanged.
    const std::wstring_view digits = text.substr(0, text.size() - 1);
    for (wchar_t c : digits)
        if (c < L'0' || c > L'9')
            return std::wstring(text);
    double value = 0;
    for (wchar_t c : digits)
        value = value * 10 + (c - L'0');
    if (wasPercent != nullptr)
        *wasPercent = true;
    return FormatDouble(value * 0.01);
}

bool ReadsAsNumber(std::wstring_view text, double* value)
{
    const std::wstring whole(text);
    double read = 0;
    const bool number = ParseDouble(whole.c_str(), read);
    // The caller's value is written only on success.
    if (number && value != nullptr)
        *value = read;
    return number;
}

bool IsErrorMark(std::wstring_view text)
{
    // At least one character must stand between the marks: "#DIV/0!" and "#NAME?" match, "#!" does
    // not.
    if (text.size() < 3 || text.front() != L'#' || (text.back() != L'!' && text.back() != L'?'))
        return false;
    for (wchar_t c : text.substr(1, text.size() - 2))
        if (!(c >= L'A' && c <= L'Z') && !(c >= L'0' && c <= L'9') && c != L'/')
            return false;
    return true;
}

std::wstring QuoteIfText(std::wstring_view text)
{
    if (ReadsAsNumber(text))
        return std::wstring(text);
    std::wstring literal = L"\"";
    for (wchar_t c : text) {
        literal += c;
        // An inner quote is doubled so it cannot end the literal early: 5" becomes "5""".
        if (c == L'"')
            literal += L'"';
    }
    literal += L'"';
    return literal;
}

} // namespace rux::formulas
