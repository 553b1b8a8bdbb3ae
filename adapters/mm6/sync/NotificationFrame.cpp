/*
 * Runs a piece of work inside a fixed frame: a log scope and a map write scope open first, the
 * active map is fetched, and the work runs only if both map and Gantt document are there. Failures
 * return before the modified mark is set.
 */
#include "adapters/mm6/sync/NotificationFrame.h"

#include "adapters/mm6/connection/MindMapConnection.h"
#include "adapters/mm6/connection/WriteGuards.h"

#include "common/settings/LogScope.h"

#include <optional>

using rux::common::LogScope;

namespace rux::mm6adapter {

HRESULT RunNotification(AdapterState& state, const wchar_t* traceName, EventsPause pause,
                        const std::function<HRESULT()>& work)
{
    LogScope trace(traceName);
    MapWriteScope mapWrite(state);
    // Lives until the function returns, so whichever point it starts at, the pause covers the
    // work.
    std::optional<MmEventsPause> paused;
    if (pause == EventsPause::BeforeFetch)
        paused.emplace(state);
    if (HRESULT hr = FetchActiveMap(state); FAILED(hr))
        return hr;
    if (!state.mmDocument || !state.documentData)
        return E_UNEXPECTED;
    if (pause == EventsPause::AfterFetch)
        paused.emplace(state);
    if (HRESULT hr = work(); FAILED(hr))
        return hr;
    state.PutModified(true);
    return S_OK;
}

} // namespace rux::mm6adapter
