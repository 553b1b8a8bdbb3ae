/*
 * Reads costs typed with or without a currency symbol and checks that a cost survives being
 * written out. ReadTypedCost strips one symbol and leaves the number itself to ReadTypedNumber;
 * TypedCostText and IsStorableCost both prove a written form by reading it back and comparing for
 * equality.
 */
#include "chart/sheets/grids/TypedCost.h"

#include "common/text/NumberTexts.h"
#include "common/text/TextValues.h"
#include "platform/oleaut/text/Locale.h"
#include "platform/oleaut/text/ShownNumbers.h"

#include <cmath>
#include <cwctype>
#include <string>

namespace rux::sheets {

namespace {

std::wstring_view Trimmed(std::wstring_view text)
{
    while (!text.empty() && std::iswspace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && std::iswspace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The text without the symbol at its start or its end; the text itself when the symbol stands at neither.
std::wstring_view WithoutSymbol(std::wstring_view text, std::wstring_view symbol)
{
    if (symbol.empty())
        return text;
    // Only one symbol is removed, the leading one first, and the gap behind it goes too: "$ 12.50"
    // leaves "12.50".
    if (text.starts_with(symbol))
        return Trimmed(text.substr(symbol.size()));
    if (text.ends_with(symbol))
        return Trimmed(text.substr(0, text.size() - symbol.size()));
    return text;
}

} // namespace

std::optional<double> ReadTypedCost(std::wstring_view text, std::wstring_view shownSymbol)
{
    // Held as a string of its own because the loop's views point into it.
    const std::wstring localeSymbol = CurrentLocale()->Profile().currencySymbol;
    const std::wstring_view trimmed = Trimmed(text);
    for (const std::wstring_view symbol : {Trimmed(shownSymbol), std::wstring_view(localeSymbol)}) {
        const std::wstring_view digits = WithoutSymbol(trimmed, symbol);
        // A symbol alone is no amount.
        if (digits.size() == trimmed.size() && !symbol.empty())
            continue;
        if (const std::optional<double> amount = ReadTypedNumber(digits))
            return amount;
    }
    return ReadTypedNumber(trimmed);
}

std::wstring TypedCostText(double cost)
{
    const std::wstring shortest = ShownNumber(cost, 15);
    // A sum like 0.1 + 0.2 reads back from 15 digits as 0.3, a different number, so it gets 17.
    return ReadTypedNumber(shortest) == cost ? shortest : ShownNumber(cost, 17);
}

bool IsStorableCost(double cost)
{
    // NaN is not below 0, so it needs the finite test.
    if (!std::isfinite(cost) || cost < 0)
        return false;
    double readBack = 0;
    return common::ParseDouble(common::FormatDouble(cost).c_str(), readBack) && readBack == cost;
}

} // namespace rux::sheets
