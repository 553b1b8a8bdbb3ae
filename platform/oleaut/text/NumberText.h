#pragma once
// Numbers as text in the current locale: its decimal separator, and its
// thousands separator accepted in the whole part when reading. Written
// without grouping, 15 significant digits for doubles (7 for floats) and an
// exponent ("1E+16") where the digits do not suffice, as OLE Automation does.

#include "platform/oleaut/text/Locale.h"

#include "platform/base/HResult.h"

#include <optional>
#include <string>
#include <string_view>

// DISP_E_TYPEMISMATCH for text that is no number, DISP_E_OVERFLOW beyond a double.
HRESULT VarR8FromStr(LPCOLESTR text, LCID lcid, ULONG flags, DOUBLE* value);
HRESULT VarBstrFromR8(DOUBLE value, LCID lcid, ULONG flags, BSTR* text);

namespace rux {

// A number read from text: exact when it is a whole number that fits 64 bits.
struct ParsedNumber {
    enum class Kind { Signed, Unsigned, Real } kind = Kind::Real;
    LONGLONG signedValue = 0;
    ULONGLONG unsignedValue = 0;
    double realValue = 0;
};

// Null result and DISP_E_TYPEMISMATCH or DISP_E_OVERFLOW in *error on failure.
std::optional<ParsedNumber> ParseNumberText(std::wstring_view text, const LocaleProfile& profile, HRESULT* error);

std::wstring FormatReal(double value, int significantDigits, const LocaleProfile& profile);
// Currency: a 64-bit count of ten-thousandths, written without trailing zeros.
std::wstring FormatCurrency(LONGLONG tenThousandths, const LocaleProfile& profile);

} // namespace rux
