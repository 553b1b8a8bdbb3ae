#pragma once
// The frame of a Gantt notification that writes to the map: nothing while the
// adapter itself writes to the Gantt document (S_FALSE, no trace), otherwise a
// trace scope, the map write depth raised, the active map fetched, the map's
// object events paused, and on success the document marked modified. Depth and
// events are restored on every way out.

#include "adapters/mm6/AdapterState.h"
#include "adapters/mm6/connection/MindMapConnection.h"
#include "adapters/mm6/connection/WriteGuards.h"

#include "common/settings/LogScope.h"

namespace rux::mm6adapter {

template <typename Work>
HRESULT MapNotification(AdapterState& state, const wchar_t* scopeName, Work&& work)
{
    if (state.ganttWriteDepth > 0)
        return S_FALSE;
    common::LogScope scope(scopeName);
    MapWriteScope writing(state);
    HRESULT hr = FetchActiveMap(state);
    if (FAILED(hr))
        return hr;
    if (!state.documentData || !state.mmDocument)
        return E_FAIL;
    MmEventsPause pause(state);
    if (FAILED(hr = work()))
        return hr;
    state.PutModified(true);
    return S_OK;
}

} // namespace rux::mm6adapter
