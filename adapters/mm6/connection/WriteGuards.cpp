/*
 * Switches the object events off for the life of a guard object, so the adapter's own map edits do
 * not come back as events; the document events stay on.
 */
#include "adapters/mm6/connection/WriteGuards.h"

#include "common/settings/TraceLog.h"

using rux::common::WriteLogLine;

namespace rux::mm6adapter {

// Without a subscription there is nothing to pause. A refused switch only leaves out the closing
// log line.
MmEventsPause::MmEventsPause(AdapterState& state) : source_(state.objectEventSource)
{
    if (!source_)
        return;
    WriteLogLine(L"Begin disable events");
    if (SUCCEEDED(source_->put_Enabled(VARIANT_FALSE)))
        WriteLogLine(L"End disable events");
}

// Enables the events without regard to their earlier state, so an inner pause that ends also ends
// the outer one.
MmEventsPause::~MmEventsPause()
{
    if (!source_)
        return;
    WriteLogLine(L"Begin enable events");
    if (SUCCEEDED(source_->put_Enabled(VARIANT_TRUE)))
        WriteLogLine(L"End enable events");
}

} // namespace rux::mm6adapter
