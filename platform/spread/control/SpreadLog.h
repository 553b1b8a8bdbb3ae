#pragma once
// Diagnostic lines of the spreadsheet control. They go to the writer its
// module installs (the program's trace log); without one they are dropped.

#include <string>

namespace rux::spread {

using SpreadLogWriter = void (*)(const std::wstring& line);

void SetSpreadLogWriter(SpreadLogWriter writer);
void SpreadLog(const std::wstring& line);

} // namespace rux::spread
