#pragma once
// Reading numbers, flags and colours from user-typed or stored text. Each
// parser answers whether the whole text was understood; none shows a message.
//
// Numbers: leading and trailing blanks and tabs are allowed, nothing else; the
// text is read as in the C locale whatever the user's locale. A value of 0 is
// refused unless the text starts with the digit 0 (so "-0" and ".0" are not
// numbers). Infinities and NaN are not numbers.

#include "platform/base/WinTypes.h"

namespace rux::common {

// A decimal 32-bit integer; a value beyond the range is clamped to it. The
// number formed by the leading digits is stored also when the answer is false
// (0 when there are none); a null text stores nothing.
bool ParseInteger(LPCWSTR text, LONG& value);

// A 32-bit float: stored only when the answer is true; values too large or too
// small (below the smallest normal float) for the type are refused.
bool ParseFloat(LPCWSTR text, FLOAT& value);

// A double; the leading number is stored also when the answer is false.
bool ParseDouble(LPCWSTR text, DOUBLE& value);

// The number at the start of the text (blanks before it skipped), read as in
// the C locale, and where it ends; the text itself, with value untouched, when
// no finite number starts it. For texts that go on after their number ("1.5d").
LPCWSTR ReadLeadingDouble(LPCWSTR text, DOUBLE& value);

// "1" and "true" are VARIANT_TRUE, "0" and "false" VARIANT_FALSE, compared
// exactly; anything else is false with the flag left as it was.
bool ParseBool(LPCWSTR text, VARIANT_BOOL& flag);

// "#RRGGBB" in hexadecimal digits of either case gives the colour value with
// red in the lowest byte. Anything else is false; the colour is then left as
// it was unless the text had the right form up to a bad digit.
bool ParseHtmlColor(BSTR text, COLORREF& color);

} // namespace rux::common
