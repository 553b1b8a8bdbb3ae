#pragma once
// printf-style formatting of wide text with the conventions the program's
// callers write: in a wide format %s and %c take wide arguments, %hs and %hc
// narrow ones, %ls/%ws and %lc/%wc wide ones, %S and %C narrow ones; %I64d is
// a 64-bit integer. The C library's wide printf reads %s as narrow, so the
// format is translated before use.

#include <cstdarg>
#include <string>
#include <string_view>

namespace rux::common {

class WideFormat {
public:
    // The format rewritten for the C library's wide printf.
    static std::wstring ToLibraryFormat(std::wstring_view format);
    static std::wstring Format(const wchar_t* format, va_list arguments);
};

// A translated message with its placeholders filled: "%c" by the cause, then
// "%s" by the name (a file, a printer), each at its first place.
std::wstring FillMessage(std::wstring text, std::wstring_view name, std::wstring_view cause = {});

} // namespace rux::common
