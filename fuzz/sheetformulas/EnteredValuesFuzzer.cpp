// Input: a text typed into an empty text cell, one character per byte. It
// takes a type under two locales without failing: a date that is a valid
// day, an amount or number that is finite, or text.

#include "addins/sheets/formulas/EnteredValueTypes.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

using rux::formulas::EnteredValue;
using rux::formulas::EnteredValueLocale;
using rux::formulas::EnteredValueTypes;

namespace {

const EnteredValueTypes& Types(bool dayFirst)
{
    static const EnteredValueTypes monthFirst{EnteredValueLocale{}};
    static const EnteredValueTypes dayMonth{[] {
        EnteredValueLocale locale;
        locale.dateSeparator = L".";
        locale.dateOrder = EnteredValueLocale::DateOrder::DayMonthYear;
        locale.decimalSeparator = L",";
        locale.monetaryDecimalSeparator = L",";
        locale.currencySymbol = L"kr.";
        locale.currencySymbolFirst = false;
        return locale;
    }()};
    return dayFirst ? dayMonth : monthFirst;
}

void Check(const EnteredValue& value)
{
    if (value.kind != EnteredValue::Kind::Text && !std::isfinite(value.number))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::wstring text;
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i)
        text += wchar_t(data[i]);
    Check(Types(false).Classify(text));
    Check(Types(true).Classify(text));
    return 0;
}
