// Typed number texts, as keys, pasted cells and automation calls hand them on,
// read under an American user (decimal point, grouping comma) and a German one
// (decimal comma, grouping point). Whatever the reader accepts is a finite
// number; what the program shows of it reads back as itself; and the reader
// of a number with a unit accepts it too, with no letter; a whole number is
// read exactly when the number has no fraction and fits 32 bits.

#include "platform/base/TextEncoding.h"
#include "platform/oleaut/text/Locale.h"
#include "platform/oleaut/text/ProfileLocale.h"
#include "platform/oleaut/text/ShownNumbers.h"
#include "platform/oleaut/text/tests/LocaleScope.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

void Require(bool promise)
{
    if (!promise)
        __builtin_trap();
}

// Even first byte: the rest as UTF-8, or each byte one character when it is not UTF-8.
// Odd: the rest as raw wchar_t values, so any code unit can be reached.
std::wstring Decoded(const std::uint8_t* data, std::size_t size)
{
    if (data[0] % 2 == 0) {
        const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
        return rux::WideFromUtf8(bytes).value_or(std::wstring(data + 1, data + size));
    }
    std::wstring text((size - 1) / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), data + 1, text.size() * sizeof(wchar_t));
    return text;
}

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
    static const auto american = std::make_shared<rux::ProfileLocale>(rux::EnglishUnitedStatesProfile());
    static const auto german = std::make_shared<rux::ProfileLocale>(rux::test::GermanProfile());
    if (size < 1)
        return 0;
    const std::wstring text = Decoded(data, size);
    for (const auto& locale : {american, german}) {
        rux::SetCurrentLocale(locale);
        CheckUnderCurrentLocale(text);
    }
    return 0;
}
