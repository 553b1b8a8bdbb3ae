#pragma once
// The texts of values in document attributes: decimal integers, "1"/"0" flags
// and "#rrggbb" colours of a red-first colour value.

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <string>

namespace rux::xmladapter {

std::wstring IntegerToText(long long value);
std::wstring BoolToText(VARIANT_BOOL value);
std::wstring ColorToText(long color);
// A 64-bit unsigned decimal; false for anything else (nothing is stored then).
bool ParseUnsigned64(const std::wstring& text, std::uint64_t& value);

} // namespace rux::xmladapter
