#pragma once
// Numbers read and written as in the C locale, with a point, whatever the
// process's number locale: for texts that are stored (documents, workbook
// files) or that are syntax (formula literals), which never follow the user's
// decimal mark.

#include <charconv>
#include <string>

namespace rux {

// std::wcstod in the C locale: the same answer and end.
double CLocaleWcstod(const wchar_t* text, wchar_t** end);
// std::strtod in the C locale.
double CLocaleStrtod(const char* text, char** end);
// std::to_chars's text of a finite number in that form and precision, as long as the number needs; infinities
// and NaN as to_chars writes them.
std::string CLocaleNumberText(double value, std::chars_format form, int precision);

} // namespace rux
