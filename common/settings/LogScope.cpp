/*
 * Writes a begin line and a matching end line, with the stored name doubling as the flag that
 * logging was on.
 */
#include "common/settings/LogScope.h"

#include "common/settings/TraceLog.h"

namespace rux::common {

LogScope::LogScope(const wchar_t* name)
{
    if (!IsLogEnabled())
        return;
    name_.emplace(name ? name : L"");
    WriteLogLine(L"Begin - %s", name_->c_str());
}

LogScope::~LogScope()
{
    if (name_)
        WriteLogLine(L"End - %s", name_->c_str());
}

} // namespace rux::common
