/*
 * Strips spaces, tabs and line breaks from both ends of a text.
 */
#include "addins/taskscope/sheet/TypedText.h"

namespace rux::taskscope {

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

std::wstring TrimText(const std::wstring& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    // For blanks alone, first has already reached last and the result is empty.
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

} // namespace rux::taskscope
