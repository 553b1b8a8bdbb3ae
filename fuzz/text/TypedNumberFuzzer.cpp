// Typed number texts, as keys, pasted cells and automation calls hand them on,
// read under an American user (decimal point, grouping comma) and a German one
// (decimal comma, grouping point). Whatever the reader accepts is a finite
// number; what the program shows of it reads back as itself; and the reader
// of a number with a unit accepts it too, with no letter; a whole number is
// read exactly when the number has no fraction and fits 32 bits.

#include "fuzz/text/FuzzedText.h"
#include "platform/oleaut/text/ShownNumbers.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

using rux::fuzz::Decoded;
using rux::fuzz::Require;

bool SameNumber(double a, double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

// What the program shows of a number reads back as that number.
void RequireShownReadsBack(double value)
{
    const std::optional<double> read = rux::ReadTypedNumber(rux::ShownNumber(value, 17));
    Require(read && SameNumber(*read, value));
}

void CheckUnderCurrentLocale(std::wstring_view text)
{
    const std::optional<double> number = rux::ReadTypedNumber(text);
    const std::optional<rux::TypedNumberAndLetter> withLetter = rux::ReadTypedNumberAndLetter(text);
    if (number) {
        Require(std::isfinite(*number));
        RequireShownReadsBack(*number);
        Require(withLetter && SameNumber(withLetter->number, *number) && withLetter->letter == 0);
    }
    if (withLetter) {
        Require(std::isfinite(withLetter->number));
        RequireShownReadsBack(withLetter->number);
    }
    // A whole number is a typed number that has no fraction.
    const std::optional<std::int32_t> whole = rux::ReadTypedWholeNumber(text);
    Require(!whole || (number && *number == double(*whole)));
    Require(whole || !number || *number != std::trunc(*number) || std::fabs(*number) > 2147483647.0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::wstring text = Decoded(data, size);
    rux::fuzz::UnderBothUsers([&] { CheckUnderCurrentLocale(text); });
    return 0;
}
