#pragma once
// The chart library's string table: numbered entries that hold translation
// keys. Callers pass the key through the translator to get the user's text.

#include "platform/base/WinTypes.h"

#include <string>

namespace rux::model {

namespace ChartStringTable {

// The key stored under the number; empty when the table has no such entry.
std::wstring Load(LONG number);

} // namespace ChartStringTable

} // namespace rux::model
