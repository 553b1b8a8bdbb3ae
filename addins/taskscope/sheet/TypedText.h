#pragma once
// The blanks around what a user types into a cell or names a resource with.

#include <string>

namespace rux::taskscope {

bool IsBlank(wchar_t c);
// The text without its leading and trailing blanks.
std::wstring TrimText(const std::wstring& text);

} // namespace rux::taskscope
