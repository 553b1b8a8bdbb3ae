#pragma once
// The trace log: a diagnostic text file every module may append to, switched
// on per machine by the DWORD "LogEnabled" = 1 under the settings key of
// HKEY_LOCAL_MACHINE (read once per process). Each entry is written whole,
// under the log's named mutex shared by all modules and processes, to
// $XDG_STATE_HOME/Kestrelway/RuxGanttPro2.log, opened for appending per entry:
//   "\n<dd-mm-yy HH:MM:SS> - th(0x<thread id>) |<message>"

#include "platform/base/WinTypes.h"

#include <string>

namespace rux::common {

// The name of the mutex that serialises the log's writers.
inline constexpr const wchar_t* LogMutexName = L"{F867A4E0-AB31-4a1b-9694-CBD74FBFAADD}";

BOOL IsLogEnabled();

// Formats the message (wide printf conventions: %s takes a wide text) and
// appends it as one entry. 0 when written or when logging is off; 1 when the
// file could not be opened.
int WriteLogLine(const wchar_t* format, ...);

// The file the log goes to.
std::string TraceLogPath();

} // namespace rux::common
