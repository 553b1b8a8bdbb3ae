#pragma once
// The locale the process runs under, read from LC_ALL, LC_* and LANG. Each
// category that is "C" or "POSIX" (or not installed) takes the English
// (United States) profile; collation then uses the built-in Latin order.

#include "platform/oleaut/text/Locale.h"

#include <memory>
#include <string_view>

namespace rux {

std::shared_ptr<const Locale> MakeProcessLocale();

// Turns a strftime pattern ("%m/%d/%Y") into a picture ("MM/dd/yyyy").
// ampmPattern stands for %r.
std::wstring PictureFromStrftime(std::wstring_view pattern, std::wstring_view ampmPattern);

} // namespace rux
