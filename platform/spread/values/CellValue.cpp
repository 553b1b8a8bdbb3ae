/*
 * Builds the values that cells and formulas hand around, and turns errors and numbers into text.
 * Each factory starts from an empty value and sets the kind plus the one field that kind uses, so
 * the other fields keep their defaults. One table serves both directions between an error and its
 * text.
 */
#include "platform/spread/values/CellValue.h"

#include "platform/oleaut/text/ShownNumbers.h"

#include <cmath>
#include <cwchar>
#include <iterator>

namespace rux::spread {

namespace {

struct ErrorName {
    FormulaError error;
    const wchar_t* text;
};

constexpr ErrorName kErrorNames[] = {
    {FormulaError::DivideByZero, L"#DIV/0!"}, {FormulaError::Value, L"#VALUE!"}, {FormulaError::Reference, L"#REF!"},
    {FormulaError::Name, L"#NAME?"},          {FormulaError::Number, L"#NUM!"},  {FormulaError::Circular, L"#CIRC!"},
    {FormulaError::Custom, L"#CUSTOM!"},
};

} // namespace

CellValue CellValue::FromNumber(double value)
{
    CellValue result;
    // Infinity and NaN become a #NUM! error here, so a number made by this factory is finite.
    if (!std::isfinite(value))
        return FromError(FormulaError::Number);
    result.kind = Kind::Number;
    result.number = value;
    return result;
}

CellValue CellValue::FromText(std::wstring value)
{
    CellValue result;
    result.kind = Kind::Text;
    result.text = std::move(value);
    return result;
}

CellValue CellValue::FromBoolean(bool value)
{
    CellValue result;
    result.kind = Kind::Boolean;
    result.number = value ? 1.0 : 0.0;
    return result;
}

CellValue CellValue::FromError(FormulaError error)
{
    CellValue result;
    result.kind = Kind::Error;
    result.error = error;
    return result;
}

// Comparing all the fields works because the factories leave unused ones at their defaults. The
// kind keeps TRUE apart from the number 1, as both store 1.0.
bool CellValue::operator==(const CellValue& other) const
{
    return kind == other.kind && number == other.number && error == other.error && text == other.text;
}

const wchar_t* ErrorText(FormulaError error)
{
    for (const ErrorName& name : kErrorNames)
        if (name.error == error)
            return name.text;
    return L"";
}

FormulaError ErrorFromText(std::wstring_view text)
{
    // The match is exact, letter case included: "#ref!" gives None.
    for (const ErrorName& name : kErrorNames)
        if (text == name.text)
            return name.error;
    return FormulaError::None;
}

std::wstring GeneralNumberText(double value)
{
    // Negative zero also compares equal to 0.0, so it shows no minus sign.
    if (value == 0.0)
        return L"0";
    return ShownNumber(value, 15);
}

} // namespace rux::spread
