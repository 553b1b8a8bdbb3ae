#pragma once
// Numbers read as in the C locale, with a point, whatever the process's number
// locale: for texts that are stored (documents, workbook files) or that are
// syntax (formula literals), which never follow the user's decimal mark.

namespace rux {

// std::wcstod in the C locale: the same answer and end.
double CLocaleWcstod(const wchar_t* text, wchar_t** end);
// std::strtod in the C locale.
double CLocaleStrtod(const char* text, char** end);

} // namespace rux
