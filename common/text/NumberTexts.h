#pragma once
// Numbers as stored texts: the same form whatever the user's locale.

#include <string>

namespace rux::common {

// "%0.15g" with a point for the decimals; NaN and infinities, which no reader
// accepts, as 0.
std::wstring FormatDouble(double value);
// The same with at most that many significant digits ("%.4g" for 4).
std::wstring FormatDouble(double value, int significantDigits);
// "%.*f": that many decimals after a point; NaN and infinities as 0.
std::wstring FormatFixed(double value, int places);

} // namespace rux::common
