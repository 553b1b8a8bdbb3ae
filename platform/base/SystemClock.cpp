/*
 * Reads the real-time clock unless a fixed moment is stored in one atomic value.
 */
#include "platform/base/SystemClock.h"

#include <atomic>
#include <limits>

namespace rux {

namespace {

// Marks the clock as running, so this one time_t value cannot serve as a fixed moment.
constexpr std::time_t kRunning = std::numeric_limits<std::time_t>::min();
std::atomic<std::time_t> fixedMoment{kRunning};

} // namespace

timespec SystemClockNow()
{
    timespec now{};
    if (const std::time_t fixed = fixedMoment.load(std::memory_order_relaxed); fixed != kRunning)
        now.tv_sec = fixed;
    else
        clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

std::optional<std::time_t> FixSystemClock(std::optional<std::time_t> moment)
{
    // The exchange stores and fetches in one step; passing the answer back later restores the
    // earlier state.
    const std::time_t before = fixedMoment.exchange(moment.value_or(kRunning), std::memory_order_relaxed);
    return before == kRunning ? std::nullopt : std::optional(before);
}

} // namespace rux
