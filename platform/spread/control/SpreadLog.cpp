/*
 * Hands log lines synchronously to one function pointer shared by all callers.
 */
#include "platform/spread/control/SpreadLog.h"

namespace rux::spread {

namespace {

SpreadLogWriter logWriter = nullptr;

} // namespace

void SetSpreadLogWriter(SpreadLogWriter writer)
{
    // Replaces any earlier writer; null stops the output again.
    logWriter = writer;
}

void SpreadLog(const std::wstring& line)
{
    if (logWriter != nullptr)
        logWriter(line);
}

} // namespace rux::spread
