#pragma once
// The wall clock that GetLocalTime and GetSystemTime read, and with them every
// "today" and "now" of a plan: the real time, or a moment fixed by a test so
// that what it checks does not depend on the day or the hour it runs.

#include <ctime>
#include <optional>

namespace rux {

timespec SystemClockNow();
// Fixes the clock at a moment (seconds since 1970-01-01 UTC), or lets it run
// again with nullopt; answers the moment fixed before, if any.
std::optional<std::time_t> FixSystemClock(std::optional<std::time_t> moment);

} // namespace rux
