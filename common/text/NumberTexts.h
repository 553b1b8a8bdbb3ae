#pragma once
// Numbers as stored texts: the same form whatever the user's locale.

#include <string>

namespace rux::common {

// "%0.15g" with a point for the decimals; NaN and infinities, which no reader
// accepts, as 0.
std::wstring FormatDouble(double value);

} // namespace rux::common
