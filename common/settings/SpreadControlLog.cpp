// Part of the spreadsheet control's module: its diagnostic lines go to the trace log.

#include "common/settings/TraceLog.h"

#include "platform/spread/control/SpreadLog.h"

namespace rux::common {

namespace {

void WriteToTraceLog(const std::wstring& line)
{
    WriteLogLine(L"%s", line.c_str());
}

[[maybe_unused]] const bool installed = (rux::spread::SetSpreadLogWriter(&WriteToTraceLog), true);

} // namespace

} // namespace rux::common
