/*
 * Trims the text, reads it as a number and compares that with 2.5.
 */
#include "app/shell/opening/DocumentVersion.h"

#include "common/text/TextValues.h"

#include <string>

namespace rux::shell {

bool IsOldDocumentVersion(const wchar_t* text)
{
    // Null is treated as empty text, which counts as old.
    std::wstring value = text ? text : L"";
    const auto first = value.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return true;
    const auto last = value.find_last_not_of(L" \t");
    value = value.substr(first, last - first + 1);
    double number = 0;
    const wchar_t* end = rux::common::ReadLeadingDouble(value.c_str(), number);
    // Anything left after the number makes the answer false: " 2.4 " is old, "2.4 beta" is not.
    if (end == value.c_str() || *end != L'\0')
        return false;
    return number < 2.5;
}

} // namespace rux::shell
