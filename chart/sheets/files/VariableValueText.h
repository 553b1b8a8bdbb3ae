#pragma once
// The number of a parameter-map entry as the parameter file writes it: up to
// 20 significant digits in the C locale, fixed notation from 0.1 up to below
// 1e20 and exponent notation otherwise, trailing zeros dropped but the point
// kept ("8." for 8).

#include <string>

namespace rux::sheets {

std::wstring FormatVariableValue(double value);
// The leading C-locale number of the text, 0 when there is none; texts of any length.
double ParseVariableValue(const std::wstring& text);

} // namespace rux::sheets
