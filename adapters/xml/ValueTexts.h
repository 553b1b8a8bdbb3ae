#pragma once
// The texts of values in document attributes: decimal integers, real numbers,
// "1"/"0" flags and "#rrggbb" colours of a red-first colour value.

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <string>

namespace rux::xmladapter {

std::wstring IntegerToText(long long value);
// A real number in 15 significant digits, or in 17 when 15 would read back as another number: what is
// written opens again as the same number.
std::wstring RealToText(double value);
std::wstring BoolToText(VARIANT_BOOL value);
std::wstring ColorToText(long color);
// A 64-bit unsigned decimal; false for anything else (nothing is stored then).
bool ParseUnsigned64(const std::wstring& text, std::uint64_t& value);

} // namespace rux::xmladapter
